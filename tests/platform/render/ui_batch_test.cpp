/*
 * Puts images, controls and text into a small world and checks the quads a UiBatch makes of them,
 * without drawing a frame. A test places its widgets, build() collects them into the draw list and
 * turns that into vertices, and boundsOf() sums up the vertices of one mode. Presses go in through
 * the world's input, with a step before the next build so that the widgets have seen them.
 * Expected positions are pixels around a screen centre of 640, 360, with y growing downwards.
 */
#include "platform/render/ui_batch.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/render/gles_renderer.h"
#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/platform/render/render_scene.h"
#include "tests/shipped_assets.h"

namespace gunsim {
namespace {

// Bounds of the quads of one mode in the batch.
struct Bounds {
  // The limits start inside out, so the first vertex found sets both. With no vertex of the mode
  // they stay that way, so look at quads before trusting them.
  glm::vec2 min{1e9f};
  glm::vec2 max{-1e9f};
  int quads = 0;
  std::uint8_t red = 0;
};

// The batch holds four vertices to a quad, so a quad is counted at its first vertex, where the
// index divides by 4. The red kept is that of the last matching vertex, enough for quads of one
// shade.
Bounds boundsOf(const UiBatch& b, UiBatch::Mode mode) {
  Bounds out;
  for (std::size_t i = 0; i < b.vertices.size(); ++i) {
    const UiVertex& v = b.vertices[i];
    if (v.mode != static_cast<float>(mode)) continue;
    out.min = glm::min(out.min, v.position);
    out.max = glm::max(out.max, v.position);
    out.red = v.color[0];
    if (i % 4 == 0) ++out.quads;
  }
  return out;
}

class UiBatchTest : public ::testing::Test, public testing::RenderScene {
 protected:
  void SetUp() override {
    std::string error;
    atlas.load(testing::shippedAssets(), GlesRenderer::defaultFonts(), error);
  }
  // Makes the batch anew from the world as it stands. The reference is to the shared member, so a
  // test can read a second mode from `batch` without building again, while Bounds taken earlier
  // are copies and outlive the next build.
  const UiBatch& build() {
    list.collect(world);
    batch.build(list, atlas, world.screenSize());
    return batch;
  }
  FontAtlas atlas;
  DrawList list;
  UiBatch batch;
};

TEST_F(UiBatchTest, AnImageBarShowsItsFillFromTheLeft) {
  auto& bar = widget<Image>("bar", {0.5f, 0.5f}, {200, 20});
  bar.setFillAmount(0.25f);
  Bounds b = boundsOf(build(), UiBatch::kPanel);
  EXPECT_EQ(b.quads, 1);
  // The 200 pixel bar spans 540 to 740; a quarter of it is 50 pixels, so the fill ends at 590.
  EXPECT_FLOAT_EQ(b.min.x, 540.0f);
  EXPECT_FLOAT_EQ(b.max.x, 590.0f);
  bar.setFillAmount(0.0f);
  EXPECT_EQ(boundsOf(build(), UiBatch::kPanel).quads, 0);
}

TEST_F(UiBatchTest, APressedControlIsDarkerAndSmallerAndLosesItsShadow) {
  auto& button = widget<Control>("button", {0.5f, 0.5f}, {200, 100}, {1.0f, 0.5f, 0.5f, 1.0f});
  const Bounds up = boundsOf(build(), UiBatch::kButton);
  EXPECT_EQ(boundsOf(batch, UiBatch::kPanel).quads, 1) << "the drop shadow";
  world.input().pointerDown({640, 360});
  world.step();
  ASSERT_TRUE(button.pressed());
  const Bounds down = boundsOf(build(), UiBatch::kButton);
  EXPECT_LT(down.red, up.red);
  EXPECT_GT(down.min.x, up.min.x);
  EXPECT_LT(down.max.y, up.max.y);
  EXPECT_EQ(boundsOf(batch, UiBatch::kPanel).quads, 0);
}

TEST_F(UiBatchTest, AnImageUnderAClearControlOnItsObjectIsThatControlsFace) {
  auto o = world.make("Play");
  Image& face = o->add<Image>();
  face.size = {200, 100};
  face.color = {1.0f, 0.5f, 0.5f, 1.0f};
  Control& hit = o->add<Control>();
  hit.size = {200, 100};
  // With alpha 0 the control draws nothing itself, so the press can only show on the image beside
  // it.
  hit.color = {1, 1, 1, 0};
  world.spawn(std::move(o));
  const Bounds up = boundsOf(build(), UiBatch::kPanel);
  world.input().pointerDown({640, 360});
  world.step();
  ASSERT_TRUE(hit.pressed());
  const Bounds down = boundsOf(build(), UiBatch::kPanel);
  EXPECT_LT(down.red, up.red);
  EXPECT_GT(down.min.x, up.min.x);
  world.input().pointerUp();
  world.step();
  EXPECT_EQ(boundsOf(build(), UiBatch::kPanel).red, up.red) << "released, it is lit again";
}

TEST_F(UiBatchTest, TextIsAlignedInItsRectangleWithAShadowBelowIt) {
  if (atlas.faces() == 0) GTEST_SKIP() << "no fonts installed";
  struct Case {
    float align;
    float leftAtLeast, rightAtMost;
  };
  auto& t = widget<Text>("label", {0.5f, 0.5f}, {400, 60});
  t.text = "Hi";
  t.fontSize = 30;
  // The rectangle spans 440 to 840. Either way the two letters must stay within 80 pixels of their
  // edge, and may pass it by no more than the spread.
  for (const Case c :
       {Case{0.0f, 440 - FontAtlas::kSpread, 520}, Case{1.0f, 760, 840 + FontAtlas::kSpread}}) {
    t.align = c.align;
    // Text this small is drawn from a bitmap of its own size.
    const Bounds glyphs = boundsOf(build(), UiBatch::kBitmapGlyph);
    EXPECT_EQ(glyphs.quads, 2);
    EXPECT_GE(glyphs.min.x, c.leftAtLeast) << "align " << c.align;
    EXPECT_LE(glyphs.max.x, c.rightAtMost) << "align " << c.align;
    const Bounds shadow = boundsOf(batch, UiBatch::kBitmapShadow);
    EXPECT_GT(shadow.min.y, glyphs.min.y);
  }
}

TEST_F(UiBatchTest, SeveralLinesStackAroundTheMiddle) {
  if (atlas.faces() == 0) GTEST_SKIP() << "no fonts installed";
  auto& t = widget<Text>("label", {0.5f, 0.5f}, {400, 200});
  t.text = "I";
  const float one =
      boundsOf(build(), UiBatch::kBitmapGlyph).max.y - boundsOf(batch, UiBatch::kBitmapGlyph).min.y;
  t.text = "I\nI\nI";
  const Bounds three = boundsOf(build(), UiBatch::kBitmapGlyph);
  EXPECT_EQ(three.quads, 3);
  // Line breaks add no quad of their own; three lines span two line steps and one letter, so
  // overlapping lines would fall short of this.
  EXPECT_GT(three.max.y - three.min.y, 2.5f * one);
  EXPECT_NEAR((three.min.y + three.max.y) * 0.5f, 360.0f, 8.0f);
}

TEST_F(UiBatchTest, TransparentWidgetsAddNothing) {
  widget<Image>("clear", {0.5f, 0.5f}, {100, 100}, {1, 1, 1, 0});
  widget<Control>("hit area", {0.5f, 0.5f}, {100, 100}, {1, 1, 1, 0});
  EXPECT_TRUE(build().vertices.empty());
}

}  // namespace
}  // namespace gunsim
