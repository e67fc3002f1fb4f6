/*
 * Runs a frame through the passes in a fixed order. draw collects the world into list_, draws the
 * shadow map, then the main camera's view, the cameras over it and the interface. All views share
 * one MeshPass, whose batch and shadow map hold a single view at a time, so one view's lit meshes
 * must be drawn before the next is prepared. Without a main camera a plain backdrop takes its
 * place.
 */
#include "platform/render/gles_renderer.h"

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light_rig.h"

namespace gunsim {

namespace {
constexpr glm::vec3 kNoCameraBackground{0.05f, 0.055f, 0.065f};
}  // namespace

std::vector<std::string> GlesRenderer::defaultFonts() {
  return {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"};
}

std::unique_ptr<GlesRenderer> GlesRenderer::create(const AssetRoot& files,
                                                   const std::vector<std::string>& fonts,
                                                   std::string& error, std::string& warning) {
  std::unique_ptr<GlesRenderer> r(new GlesRenderer());
  // Missing fonts are not fatal, but the atlas must be loaded before ui_.build takes it. The chain
  // below stops at the first failure, so `error` holds that pass's reason.
  if (!r->atlas_.load(files, fonts, warning)) warning = "text is left out: " + warning;
  if (!r->meshes_.build(error) || !r->backdrop_.build(error) || !r->particles_.build(error) ||
      !r->ui_.build(r->atlas_, error)) {
    return nullptr;
  }
  return r;
}

void GlesRenderer::draw(const World& live, const FrameTarget& target) {
  // A replay holding the world shows its own stage instead.
  const World& world = live.shown();
  list_.collect(world);
  const glm::vec2 screen = world.screenSize();

  const Camera* camera = list_.camera;
  LightRig rig;
  if (camera != nullptr) {
    rig = LightRig::facing(camera->object().rotation());
    // drawShadows draws from the batch prepare uploads. Both come before screen_.begin because
    // drawShadows switches to its own framebuffer and viewport.
    meshes_.prepare(list_, rig, camera->object().position());
    meshes_.drawShadows();
  }

  screen_.begin(target);
  if (camera != nullptr) {
    const glm::mat4 viewProj = camera->projection(screen) * camera->view();
    const glm::vec3 eye = camera->object().position();
    meshes_.drawLit(rig, viewProj, eye);
    backdrop_.draw(camera->background);
    particles_.draw(list_, viewProj, camera->object().worldMatrix());
    meshes_.drawGlow(list_, viewProj, eye);
  } else {
    backdrop_.draw(kNoCameraBackground);
  }
  for (const Camera* over : list_.over) drawOver(world, *over, target);
  batch_.build(list_, atlas_, screen);
  ui_.draw(batch_, screen);
  target_ = target;
  drawn_ = true;
}

void GlesRenderer::drawOver(const World& world, const Camera& over, const FrameTarget& target) {
  // A separate list leaves list_ intact for the interface, which draw builds from it afterwards.
  overList_.collectOver(world, over);
  const LightRig rig = LightRig::facing(over.object().rotation());
  const glm::vec3 eye = over.object().position();
  meshes_.prepare(overList_, rig, eye);
  meshes_.drawShadows();
  screen_.clearDepth(target);
  const glm::mat4 viewProj = over.projection(world.screenSize()) * over.view();
  meshes_.drawLit(rig, viewProj, eye);
  particles_.draw(overList_, viewProj, over.object().worldMatrix());
  meshes_.drawGlow(overList_, viewProj, eye);
}

Picture GlesRenderer::lastFrame() {
  // Before the first draw there is no target to read, so a default Picture comes back.
  return drawn_ ? screen_.read(target_) : Picture{};
}

}  // namespace gunsim
