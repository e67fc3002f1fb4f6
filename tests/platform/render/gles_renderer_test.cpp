/*
 * Draws small scenes with GlesRenderer on an offscreen OpenGL ES context and judges the picture by
 * the colours of a few pixels. RenderScene holds the world and its camera; draw() renders one
 * frame and reads it back. Checks mostly compare channels or two pictures, with margins, because
 * exact shades depend on the lighting.
 */
#include "platform/render/gles_renderer.h"

#include <gtest/gtest.h>

#include "platform/core/interlude.h"
#include "platform/render/gl_context.h"
#include "platform/ui/image.h"
#include "tests/platform/render/driver_allocations.h"
#include "tests/platform/render/render_scene.h"
#include "tests/shipped_assets.h"

namespace gunsim {
namespace {

// Draws tiny scenes on a context of SDL's offscreen driver and reads them back.
class GlesRendererTest : public ::testing::Test, public testing::RenderScene {
 protected:
  // Declared before the context and the renderer, so it is made first and destroyed last and spans
  // what the driver allocates for them.
  testing::DriverAllocations driver;
  void SetUp() override {
    std::string error, warning;
    context = GlContext::createOffscreen({320, 180}, error);
    // A machine without ES 3.0 skips instead of failing. The skip leaves SetUp, and GoogleTest
    // then does not run the test body, so the null renderer is not used.
    if (context == nullptr) GTEST_SKIP() << "no OpenGL ES 3.0 here: " << error;
    renderer = GlesRenderer::create(testing::shippedAssets(), GlesRenderer::defaultFonts(), error,
                                    warning);
    ASSERT_NE(renderer, nullptr) << error;
    // The same size as the frame, so a widget's place in the interface equals its place in pixels.
    world.setScreenSize({320, 180});
    camera->background = {0.0f, 0.0f, 0.0f};
  }
  void TearDown() override {
    // The renderer goes first, as its GL objects can only be deleted while their context exists.
    renderer.reset();
    context.reset();
  }

  Picture draw(FrameTarget target = {{320, 180}, {0, 0}, {320, 180}}) {
    renderer->draw(world, target);
    return renderer->lastFrame();
  }
  static glm::ivec3 pixel(const Picture& p, int x, int y) {
    // Four bytes a pixel, row after row: (160, 90) in a picture 320 wide starts at (90 * 320 +
    // 160) * 4 = 115840.
    const auto* c = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
    return {c[0], c[1], c[2]};
  }

  std::unique_ptr<GlContext> context;
  std::unique_ptr<GlesRenderer> renderer;
};

TEST_F(GlesRendererTest, NothingIsReadBeforeAFrameIsDrawn) {
  EXPECT_TRUE(renderer->lastFrame().empty());
}

TEST_F(GlesRendererTest, AMeshInFrontOfTheCameraShowsItsColourLit) {
  mesh("box", {0, 0, -3}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1.0f});
  const Picture p = draw();
  ASSERT_EQ(p.width, 320);
  ASSERT_EQ(p.height, 180);
  const glm::ivec3 centre = pixel(p, 160, 90);
  EXPECT_GT(centre.r, 60);
  EXPECT_GT(centre.r, 2 * centre.g);
  EXPECT_LT(pixel(p, 5, 5).r, 30) << "the backdrop around it";
}

TEST_F(GlesRendererTest, TheKeyLightCastsAShadowOfAPartOnTheOneBehindIt) {
  // A wall facing the camera with a small box floating just in front of it.
  mesh("box", {0, 0, -4}, {6, 6, 0.2f}, {0.8f, 0.8f, 0.8f, 1.0f}).rough = 0.9f;
  // Taken before the box is added, so the box is the only difference between the two pictures.
  const Picture open = draw();
  Mesh& blocker = mesh("box", {-0.3f, 0.45f, -3.6f}, {0.5f, 0.5f, 0.5f}, {0.8f, 0.8f, 0.8f, 1.0f});
  (void)blocker;
  const Picture shaded = draw();
  // The light comes from the upper left, so the shadow falls down and right.
  int darker = 0;
  for (int y = 90; y < 130; y += 4) {
    for (int x = 160; x < 220; x += 4) {
      // The region starts at the centre, while the box ends up and to the left of it, so the
      // samples see the wall and not the box. The margin of 12 ignores slight changes; more than 5
      // of the 150 samples must be darker.
      if (pixel(shaded, x, y).r + 12 < pixel(open, x, y).r) ++darker;
    }
  }
  EXPECT_GT(darker, 5);
}

TEST_F(GlesRendererTest, AFlashAddsLightWithoutHidingWhatIsBehindIt) {
  mesh("box", {0, 0, -4}, {4, 4, 0.2f}, {0.2f, 0.2f, 0.8f, 1.0f});
  const Picture before = draw();
  Mesh& flash = mesh("sphere", {0, 0, -3}, {0.8f, 0.8f, 0.8f}, {1.0f, 0.7f, 0.2f, 1.0f});
  flash.additive = true;
  flash.emissive = 3.0f;
  const Picture after = draw();
  const glm::ivec3 a = pixel(before, 160, 90), b = pixel(after, 160, 90);
  EXPECT_GT(b.r, a.r + 50);
  EXPECT_GE(b.b, a.b) << "added on top, so the blue behind still counts";
}

TEST_F(GlesRendererTest, TheInterfaceIsDrawnOverTheSceneInItsRectangle) {
  mesh("box", {0, 0, -3}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1.0f});
  auto& panel = widget<Image>("panel", {0.25f, 0.5f}, {40, 40}, {0.0f, 1.0f, 0.0f, 1.0f});
  panel.rounding = 0.0f;
  const Picture p = draw();
  // The panel is centred at (80, 90) and 40 wide, so it spans x 60 to 100, and 110 lies just
  // outside.
  EXPECT_EQ(pixel(p, 80, 90), glm::ivec3(0, 255, 0));
  EXPECT_NE(pixel(p, 110, 90), glm::ivec3(0, 255, 0));
}

TEST_F(GlesRendererTest, ACameraThatClearsOnlyDepthDrawsItsPartOverTheSceneWithItsOwnView) {
  // A held box behind a wall, which the main camera (60 degrees) would hide;
  // the camera over it (20 degrees) shows it, and larger.
  mesh("box", {0, 0, -1}, {4, 4, 0.1f}, {0.9f, 0.1f, 0.1f, 1.0f});
  Mesh& held = mesh("box", {0, 0, -3}, {0.5f, 0.5f, 0.5f}, {0.1f, 0.9f, 0.1f, 1.0f});
  auto eye = world.make("WeaponCamera");
  Camera& over = eye->add<Camera>();
  over.fieldOfView = 20.0f;
  world.spawn(std::move(eye));
  // The second camera exists but does not yet clear depth only, so it must not change the picture.
  const Picture hidden = draw();
  EXPECT_GT(pixel(hidden, 160, 90).r, 2 * pixel(hidden, 160, 90).g) << "the wall in front";

  over.clearDepthOnly = true;
  over.drawsOnly = &held.object();
  const Picture shown = draw();
  // At 20 degrees the box's front reaches about 46 rows from the centre, at 60 degrees only about
  // 14. Row 125 is 35 rows away, so it is green only if the second camera's own view is used.
  for (int y : {90, 125}) {
    const glm::ivec3 c = pixel(shown, 160, y);
    EXPECT_GT(c.g, 2 * c.r) << "row " << y;
  }
  const glm::ivec3 wall = pixel(shown, 160, 170);
  EXPECT_GT(wall.r, 2 * wall.g) << "the wall around it";
}

// Holds the world while `holds`, showing a scene of its own.
struct Held final : Interlude, testing::RenderScene {
  bool holds = true;
  void frameEnded(World&) override {}
  [[nodiscard]] bool holding() const override { return holds; }
  void heldFrame(World&, Micros) override {}
  // This is the world of the replay's own RenderScene, not the fixture's member of the same name.
  [[nodiscard]] const World& stage() const override { return world; }
};

TEST_F(GlesRendererTest, AWorldHeldByAReplayShowsTheReplaysStageThroughItsCamera) {
  mesh("box", {0, 0, -3}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1.0f});
  Held replay;
  replay.world.setScreenSize({320, 180});
  replay.mesh("box", {0, 0, -3}, {1, 1, 1}, {0.1f, 0.9f, 0.1f, 1.0f});
  world.setInterlude(&replay);
  const glm::ivec3 held = pixel(draw(), 160, 90);
  EXPECT_GT(held.g, 2 * held.r) << "the stage's green box, not the world's red one";

  replay.holds = false;
  const glm::ivec3 live = pixel(draw(), 160, 90);
  EXPECT_GT(live.r, 2 * live.g);
  // The world belongs to the fixture and outlives the local replay, so it must let go of the
  // pointer first.
  world.setInterlude(nullptr);
}

TEST_F(GlesRendererTest, ALetterboxedFrameReadsBackTheViewportOnly) {
  // Far larger than the screen, so the panel covers the whole viewport.
  auto& panel = widget<Image>("panel", {0.5f, 0.5f}, {4000, 4000}, {1.0f, 1.0f, 1.0f, 1.0f});
  panel.rounding = 0.0f;
  const Picture p = draw({{320, 180}, {40, 0}, {240, 135}});
  ASSERT_EQ(p.width, 240);
  ASSERT_EQ(p.height, 135);
  // Together with the last pixel below, this pins both ends of the picture: a read that ignored
  // the 40-pixel offset would take in columns outside the viewport.
  EXPECT_EQ(pixel(p, 0, 0), glm::ivec3(255, 255, 255));
  EXPECT_EQ(pixel(p, 239, 134), glm::ivec3(255, 255, 255));
}

}  // namespace
}  // namespace gunsim
