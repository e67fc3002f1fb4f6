/*
 * Tests FontAtlas on the shipped fonts: measuring text, placing glyph quads, baking small sizes as
 * bitmaps and reporting fonts that fail to load. It also covers nextCodePoint, which decodes
 * UTF-8. The fixture loads the two default faces, 0 and the bolder 1. Many checks compare one
 * measurement with another instead of with a fixed width.
 */
#include "platform/render/font_atlas.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/gles_renderer.h"
#include "tests/shipped_assets.h"

namespace gunsim {
namespace {

class FontAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(atlas.load(testing::shippedAssets(), GlesRenderer::defaultFonts(), error)) << error;
  }
  FontAtlas atlas;
};

TEST_F(FontAtlasTest, WidthsGrowWithTextAndScaleWithSize) {
  ASSERT_EQ(atlas.faces(), 2);
  const float one = atlas.measure(0, "PLAY", 32.0f);
  EXPECT_GT(one, 32.0f);
  EXPECT_NEAR(atlas.measure(0, "PLAY", 64.0f), 2.0f * one, 1e-3f);
  // Holds to a thousandth of a pixel only because the Y and P that meet in the middle are not
  // drawn together by kerning.
  EXPECT_NEAR(atlas.measure(0, "PLAYPLAY", 32.0f), 2.0f * one, 1e-3f);
  EXPECT_GT(atlas.measure(1, "PLAY", 32.0f), one) << "bold is wider";
  EXPECT_GT(atlas.lineHeight(0, 32.0f), atlas.ascent(0, 32.0f));
}

TEST_F(FontAtlasTest, KernedPairsSitCloserThanTheirLettersApart) {
  for (const float size : {12.0f, 48.0f}) {  // a bitmap size and the distance fields
    const float apart = atlas.measure(0, "A", size) + atlas.measure(0, "V", size);
    EXPECT_LT(atlas.measure(0, "AV", size), apart - 0.02f * size) << size << " px";
    std::vector<GlyphQuad> av, a;
    atlas.layout(0, "AV", size, {0.0f, 0.0f}, av);
    atlas.layout(0, "A", size, {0.0f, 0.0f}, a);
    ASSERT_EQ(av.size(), 2u);
    // Layout has to kern just as measure does, or text would not fill the width measured for it.
    // At 48 px the pair must close up by more than 0.96 pixels.
    EXPECT_LT(av[1].min.x, a[0].min.x + atlas.measure(0, "A", size) - 0.02f * size);
  }
}

TEST_F(FontAtlasTest, SmallTextLandsOnWholePixelsAtItsOwnSize) {
  std::vector<GlyphQuad> quads;
  // The origin is fractional on purpose, so whole-pixel corners can only come from rounding in
  // layout.
  atlas.layout(0, "Hi", 13.0f, {10.3f, 20.6f}, quads);
  ASSERT_EQ(quads.size(), 2u);
  for (const GlyphQuad& q : quads) {
    EXPECT_TRUE(q.bitmap);
    for (const float v : {q.min.x, q.min.y, q.max.x, q.max.y}) EXPECT_FLOAT_EQ(v, std::round(v));
    // One texel a pixel: the quad is as large as its place in the texture.
    EXPECT_FLOAT_EQ(q.max.x - q.min.x, (q.uvMax.x - q.uvMin.x) * FontAtlas::kWidth);
  }
  const int before = atlas.revision();
  atlas.layout(0, "Hi", 13.0f, {0.0f, 0.0f}, quads);
  EXPECT_EQ(atlas.revision(), before) << "a size is baked once";
  atlas.layout(0, "Hi", 14.0f, {0.0f, 0.0f}, quads);
  EXPECT_GT(atlas.revision(), before);
}

TEST_F(FontAtlasTest, CharactersItHasNotStandAsAQuestionMark) {
  // Three bytes that form one valid character must measure as one question mark, not three. The
  // 0xFF below can never occur in UTF-8 at all.
  EXPECT_FLOAT_EQ(atlas.measure(0, "\xE4\xB8\xAD", 20.0f), atlas.measure(0, "?", 20.0f));
  EXPECT_FLOAT_EQ(atlas.measure(0, "\xFF", 20.0f), atlas.measure(0, "?", 20.0f));
  EXPECT_GT(atlas.measure(0, "\xC3\xA9", 20.0f), 0.0f) << "é is baked";
}

TEST_F(FontAtlasTest, LayoutPlacesVisibleGlyphsLeftToRightOnTheLine) {
  std::vector<GlyphQuad> quads;
  atlas.layout(1, "A B", 40.0f, {100.0f, 50.0f}, quads);
  ASSERT_EQ(quads.size(), 2u) << "a space has no quad";
  EXPECT_LT(quads[0].max.x, quads[1].max.x);
  // A distance field has a margin around the letter, so the quad may start left of the origin,
  // though by no more than the spread.
  EXPECT_GE(quads[0].min.x, 100.0f - FontAtlas::kSpread);
  const float baseline = 50.0f + atlas.ascent(1, 40.0f);
  EXPECT_LT(quads[0].min.y, baseline);
  EXPECT_GT(quads[0].max.y, baseline) << "the field reaches below the baseline";
  EXPECT_LT(quads[0].uvMin.x, quads[0].uvMax.x);
}

TEST(FontAtlas, AFontThatCannotBeReadIsNamedWithWhy) {
  struct Case {
    std::string font, why;
  };
  // The two cases fail at different stages: the first file is not found, the second is found but
  // does not parse as a font.
  for (const Case& c : {Case{"fonts/Missing.ttf", "not in the asset index"},
                        Case{"fonts/LICENSE", "not a TrueType font"}}) {
    FontAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.load(testing::shippedAssets(), {c.font}, error));
    EXPECT_NE(error.find("cannot read font " + c.font), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(atlas.faces(), 0);
    // With no face loaded, even face 0 is out of range, and measuring gives 0 instead of failing.
    EXPECT_EQ(atlas.measure(0, "text", 20.0f), 0.0f);
  }
}

TEST(FontAtlas, Utf8DecodesAndBrokenBytesMoveOnByOne) {
  struct Case {
    std::string text;
    char32_t first;
    std::size_t next;
  };
  // C3 A9 decodes as 3 * 64 + 41 = 233, which is é. Broken input gives U+FFFD and moves on by a
  // single byte, so in the last case the bracket after C3 is still read as a character of its own.
  const Case cases[] = {{"A", U'A', 1},
                        {"\xC3\xA9x", U'é', 2},
                        {"\xE2\x80\x94", U'—', 3},
                        {"\xF0\x9F\x94\xAB", U'\U0001F52B', 4},
                        {"\xC3", 0xFFFD, 1},
                        {"\xE2\x80", 0xFFFD, 1},
                        {"\x80", 0xFFFD, 1},
                        {"\xC3(", 0xFFFD, 1}};
  for (const Case& c : cases) {
    std::size_t at = 0;
    EXPECT_EQ(nextCodePoint(c.text, at), c.first) << c.text;
    EXPECT_EQ(at, c.next) << c.text;
  }
}

}  // namespace
}  // namespace gunsim
