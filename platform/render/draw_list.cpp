/*
 * Turns the world's object tree into flat, sorted lists for one viewer. collect() serves the main
 * camera and finds the cameras drawn over it; collectOver() serves one of those. Both hand
 * gather() a predicate that splits the meshes and emitters between the views. The lists hold plain
 * pointers to components, so they are good only while those components live.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_emitter.h"
#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace gunsim {

namespace {

/// Whether `o` is `root` or below it.
bool isBelow(const Object& o, const Object* root) {
  // Starts at the object itself, so the root counts as below itself.
  for (const Object* at = &o; at != nullptr; at = at->parent()) {
    if (at == root) return true;
  }
  return false;
}

}  // namespace

void DrawList::collect(const World& world) {
  // May be null: gather() then leaves lit and glow in scene order.
  camera = world.mainCamera();
  over.clear();
  world.forEachObject([this](Object& o) {
    const auto* c = o.get<Camera>();
    if (c != nullptr && o.activeInScene() && !c->main && c->clearDepthOnly) over.push_back(c);
  });
  std::sort(over.begin(), over.end(),
            [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // The list of overlay cameras must be complete by now, because the predicate reads it for every
  // object. One without drawsOnly takes nothing away from the main view.
  gather(world, camera, true, [this](const Object& o) {
    return std::none_of(over.begin(), over.end(), [&o](const Camera* c) {
      return c->drawsOnly != nullptr && isBelow(o, c->drawsOnly.get());
    });
  });
}

void DrawList::collectOver(const World& world, const Camera& viewer) {
  camera = &viewer;
  // Empties this list's own overlay cameras, so a caller walking the `over` of one DrawList has to
  // collect each viewer into another.
  over.clear();
  const Object* root = viewer.drawsOnly.get();
  gather(world, &viewer, false,
         [root](const Object& o) { return root == nullptr || isBelow(o, root); });
}

template <class Keep>
void DrawList::gather(const World& world, const Camera* viewer, bool withWidgets, Keep keep) {
  lit.clear();
  glow.clear();
  emitters.clear();
  widgets.clear();
  const glm::vec2 screen = world.screenSize();
  world.forEachObject([&](Object& o) {
    if (!o.activeInScene()) return;
    if (keep(o)) {
      for (const auto& c : o.components()) {
        if (const auto* mesh = dynamic_cast<const Mesh*>(c.get())) addMesh(*mesh);
        const auto* emitter = dynamic_cast<const ParticleEmitter*>(c.get());
        if (emitter != nullptr && !emitter->particles().empty()) emitters.push_back(emitter);
      }
    }
    // Outside the keep test: widgets on objects the predicate turns down are still shown.
    if (withWidgets) addWidgets(o, screen);
  });

  if (viewer != nullptr) {
    const glm::vec3 eye = viewer->object().position();
    const auto nearer = [eye](const MeshDraw& a, const MeshDraw& b) {
      const glm::vec3 da = a.centre - eye, db = b.centre - eye;
      return glm::dot(da, da) < glm::dot(db, db);
    };
    // Near to far lets the depth test skip the shading of hidden parts; glow is
    // blended without depth writes, so far before near keeps it stable.
    std::sort(lit.begin(), lit.end(), nearer);
    std::sort(glow.begin(), glow.end(),
              [&](const MeshDraw& a, const MeshDraw& b) { return nearer(b, a); });
  }
  // Not std::stable_sort, which asks for a buffer every frame: scene order
  // breaks the ties.
  std::sort(widgets.begin(), widgets.end(), [](const WidgetDraw& a, const WidgetDraw& b) {
    // Each widget has its own order, so no two compare equal and the result does not vary between
    // frames.
    return a.widget->layer != b.widget->layer ? a.widget->layer < b.widget->layer
                                              : a.order < b.order;
  });
}

void DrawList::addMesh(const Mesh& mesh) {
  const auto shape = shapeNamed(mesh.shape);
  // An unknown shape name or a fully transparent colour adds nothing.
  if (!shape || mesh.color.a <= 0.0f) return;
  MeshDraw d;
  d.mesh = &mesh;
  d.shape = *shape;
  if (*shape == Shape::capsule) d.form.cap = capsuleCap(mesh.size);
  if (*shape == Shape::bevel) d.form.bevel = bevelCut(mesh.size, mesh.bevel);
  d.form.profile = mesh.profile;
  // The form has to be filled in first, as the key is worked out from it.
  d.key = shapeKey(*shape, d.form);
  // Size is applied before the world matrix, so it stretches the mesh along its own axes.
  d.model = glm::scale(mesh.object().worldMatrix(), mesh.size);
  d.centre = glm::vec3(d.model[3]);
  const float sx = glm::length(glm::vec3(d.model[0]));
  const float sy = glm::length(glm::vec3(d.model[1]));
  const float sz = glm::length(glm::vec3(d.model[2]));
  // Half the diagonal of the scaled unit box: sides 3, 4 and 12 give 6.5.
  d.radius = 0.5f * std::sqrt(sx * sx + sy * sy + sz * sz);
  (mesh.additive ? glow : lit).push_back(d);
}

void DrawList::addWidgets(const Object& o, glm::vec2 screen) {
  for (const auto& c : o.components()) {
    const auto* w = dynamic_cast<const Widget*>(c.get());
    if (w == nullptr) continue;
    WidgetDraw d;
    d.widget = w;
    // Taken before the push, so it equals the widget's index before sorting.
    d.order = static_cast<std::uint32_t>(widgets.size());
    d.rect = w->rect(screen);
    // The first match wins, so the order of these tests decides for a widget that fits several.
    // Other kinds are dropped.
    if (dynamic_cast<const Text*>(w) != nullptr)
      d.kind = WidgetDraw::Kind::text;
    else if (dynamic_cast<const Control*>(w) != nullptr)
      d.kind = WidgetDraw::Kind::control;
    else if (dynamic_cast<const Image*>(w) != nullptr)
      d.kind = WidgetDraw::Kind::image;
    else
      continue;
    widgets.push_back(d);
  }
}

}  // namespace gunsim
