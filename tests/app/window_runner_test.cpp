/*
 * Checks the geometry that fits a logical screen into a window, the mapping of window points back
 * to that screen, the frame time statistics and the screenshot written without a display. The
 * geometry checks chain the functions as a caller would: a screen size goes into letterbox, and
 * the target it returns goes into logicalPoint. Only the screenshot test needs OpenGL, and it
 * skips itself where no context can be made.
 */
#include "app/window_runner.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/render/gl_context.h"
#include "platform/ui/image.h"
#include "tests/platform/render/driver_allocations.h"
#include "tests/platform/render/render_scene.h"
#include "tests/shipped_assets.h"

namespace gunsim {
namespace {

TEST(Letterbox, TheLogicalScreenKeepsItsAspectCentredWithBars) {
  struct Case {
    glm::ivec2 window;
    glm::ivec2 origin, size;
  };
  // The tighter side sets the scale and the rest is split into two bars: 1280x1024 fits at scale
  // 1, leaving (1024 - 720) / 2 = 152 above. An empty window still gives a 1x1 viewport, not a
  // zero size.
  const Case cases[] = {{{1280, 720}, {0, 0}, {1280, 720}},    {{1920, 1080}, {0, 0}, {1920, 1080}},
                        {{1280, 1024}, {0, 152}, {1280, 720}}, {{2000, 720}, {360, 0}, {1280, 720}},
                        {{640, 640}, {0, 140}, {640, 360}},    {{0, 0}, {0, 0}, {1, 1}}};
  for (const Case& c : cases) {
    const FrameTarget t = letterbox(c.window, {1280, 720});
    EXPECT_EQ(t.viewportOrigin, c.origin) << c.window.x << "x" << c.window.y;
    EXPECT_EQ(t.viewportSize, c.size) << c.window.x << "x" << c.window.y;
  }
}

TEST(Letterbox, APortraitWindowShowsALandscapeScreenAsWideAsItself) {
  struct Case {
    glm::vec2 window, screen;
  };
  // A portrait window keeps its width and takes the flipped aspect: 720 * 720 / 1280 = 405. Square
  // and landscape windows come back unchanged.
  for (const Case& c : {Case{{1280, 720}, {1280, 720}}, Case{{2400, 1080}, {2400, 1080}},
                        Case{{720, 1280}, {720, 405}}, Case{{640, 640}, {640, 640}}}) {
    EXPECT_EQ(landscapeScreen(c.window), c.screen) << c.window.x << "x" << c.window.y;
  }
  const FrameTarget phone = letterbox({720, 1280}, landscapeScreen({720, 1280}));
  EXPECT_EQ(phone.viewportSize, glm::ivec2(720, 405)) << "pixel for pixel, bars above and below";
  // (1280 - 405) / 2 is 437.5, and the half pixel is dropped.
  EXPECT_EQ(phone.viewportOrigin, glm::ivec2(0, 437));
}

TEST(Letterbox, WindowPointsBecomeLogicalPixelsInsideTheBars) {
  const glm::vec2 logical{1280, 720};
  const FrameTarget t = letterbox({2000, 720}, logical);
  EXPECT_EQ(logicalPoint({360, 0}, t, logical), glm::vec2(0, 0));
  EXPECT_EQ(logicalPoint({1000, 360}, t, logical), glm::vec2(640, 360));
  EXPECT_EQ(logicalPoint({100, 10}, t, logical).x, (100.0f - 360.0f))
      << "a bar lies off the screen";
  // At half size each window point counts for two logical pixels, so 320 becomes 640.
  const FrameTarget half = letterbox({640, 360}, logical);
  EXPECT_EQ(logicalPoint({320, 180}, half, logical), glm::vec2(640, 360));
}

TEST(FrameStats, PercentilesAndRateComeFromTheFrameTimes) {
  FrameStats stats;
  EXPECT_EQ(stats.percentile(0.99), 0.0);
  // Ninety-nine frames of 10 ms and one of 50 ms make 1.04 s, hence the rate of 100 / 1.04. The
  // single slow frame shows only at percentile 1.0, since 99 of the 100 are no longer than 10 ms.
  for (int i = 1; i <= 100; ++i) stats.add(i == 100 ? 50.0 : 10.0);
  EXPECT_EQ(stats.frames(), 100u);
  EXPECT_EQ(stats.percentile(0.5), 10.0);
  EXPECT_EQ(stats.percentile(0.99), 10.0);
  EXPECT_EQ(stats.percentile(1.0), 50.0);
  EXPECT_NEAR(stats.perSecond(), 100.0 / 1.04, 1e-9);
}

class OffscreenScreenshotTest : public ::testing::Test, public testing::RenderScene {
 protected:
  testing::DriverAllocations driver;
};

TEST_F(OffscreenScreenshotTest, TheLastFrameOfARunWithoutADisplayIsWrittenAsPng) {
  {
    std::string error;
    if (GlContext::createOffscreen({16, 16}, error) == nullptr) {
      GTEST_SKIP() << "no OpenGL ES 3.0 here: " << error;
    }
  }
  world.setScreenSize({320, 180});
  mesh("box", {0, 0, -3}, {1, 1, 1}, {0.9f, 0.2f, 0.1f, 1.0f});
  const auto file = std::filesystem::temp_directory_path() / "gunsim_offscreen_shot_test.png";
  // A file left by an earlier run would let the size check pass without anything being written.
  std::filesystem::remove(file);
  EXPECT_EQ(writeOffscreenScreenshot(world, testing::shippedAssets(), file), "");
  EXPECT_GT(std::filesystem::file_size(file), 100u);
  EXPECT_TRUE(world.log().contains("screenshot " + file.string()));
  std::filesystem::remove(file);
  // Folders cannot be made under /proc, so this write fails. The result is the error text, and
  // empty means success.
  EXPECT_NE(writeOffscreenScreenshot(world, testing::shippedAssets(), "/proc/no/such/dir/x.png"),
            "");
}

}  // namespace
}  // namespace gunsim
