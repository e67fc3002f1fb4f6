#include <cmath>

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include "platform/render/gl_context.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/text.h"
#include "tests/platform/render/render_scene.h"
#include "tests/shipped_assets.h"

namespace gunsim {
namespace {

constexpr int kWidth = 900, kHeight = 720;  // the layout height: widget pixels are screen pixels
const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz";

// A grey image of one line of text, ink 0..255.
struct Ink {
  int width = 0, height = 0;
  std::vector<int> v;
  int& at(int x, int y) { return v[static_cast<std::size_t>(y) * width + x]; }
  [[nodiscard]] int at(int x, int y) const { return v[static_cast<std::size_t>(y) * width + x]; }
};

// The line as stb_truetype rasterises it itself: each glyph at its own size on
// whole pixels, moved on by its advance and the pair's kerning.
Ink reference(const stbtt_fontinfo& font, const std::string& text, float pixels, int width,
              int height) {
  Ink ink{width, height, std::vector<int>(static_cast<std::size_t>(width) * height, 0)};
  const float scale = stbtt_ScaleForMappingEmToPixels(&font, pixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  const int baseline = static_cast<int>(std::lround(static_cast<float>(ascent) * scale)) + 4;
  float pen = 4.0f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = static_cast<unsigned char>(text[i]);
    int w = 0, h = 0, x0 = 0, y0 = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&font, scale, scale, c, &w, &h, &x0, &y0);
    const int left = static_cast<int>(std::lround(pen)) + x0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int px = left + x, py = baseline + y0 + y;
        if (px >= 0 && py >= 0 && px < width && py < height) ink.at(px, py) = bitmap[y * w + x];
      }
    }
    stbtt_FreeBitmap(bitmap, nullptr);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
    pen += static_cast<float>(advance) * scale;
    if (i + 1 < text.size()) {
      pen += static_cast<float>(
                 stbtt_GetCodepointKernAdvance(&font, c, static_cast<unsigned char>(text[i + 1]))) *
             scale;
    }
  }
  return ink;
}

// The ink a frame shows in a band, over the backdrop's own shade at its end,
// cut to the box where its ink starts.
Ink cropped(const Picture& p, int top, int height, int width) {
  const auto red = [&](int x, int y) {
    return static_cast<int>(p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4]);
  };
  const int backdrop = red(p.width - 1, top);
  int firstX = p.width, firstY = top + height;
  for (int y = top; y < top + height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (red(x, y) > backdrop + 40) {
        firstX = std::min(firstX, x);
        firstY = std::min(firstY, y);
      }
    }
  }
  Ink ink{width, height, std::vector<int>(static_cast<std::size_t>(width) * height, 0)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int sx = firstX + x, sy = firstY + y;
      if (sx < p.width && sy < top + height) {
        ink.at(x, y) = std::max(0, red(sx, sy) - backdrop) * 255 / (255 - backdrop);
      }
    }
  }
  return ink;
}

// The reference cut the same way, so that where the line starts does not count.
Ink croppedInk(const Ink& in) {
  int firstX = in.width, firstY = in.height;
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) {
      if (in.at(x, y) > 40) {
        firstX = std::min(firstX, x);
        firstY = std::min(firstY, y);
      }
    }
  }
  Ink out{in.width, in.height, std::vector<int>(in.v.size(), 0)};
  for (int y = 0; y + firstY < in.height; ++y) {
    for (int x = 0; x + firstX < in.width; ++x) out.at(x, y) = in.at(x + firstX, y + firstY);
  }
  return out;
}

// Draws through the whole user-interface path on a context of SDL's offscreen driver.
class TextRenderingTest : public ::testing::Test, public testing::RenderScene {
 protected:
  void SetUp() override {
    std::string error, warning;
    context = GlContext::createOffscreen({kWidth, kHeight}, error);
    if (context == nullptr) GTEST_SKIP() << "no OpenGL ES 3.0 here: " << error;
    const auto fonts = GlesRenderer::defaultFonts();
    renderer = GlesRenderer::create(testing::shippedAssets(), fonts, error, warning);
    ASSERT_NE(renderer, nullptr) << error;
    for (int face = 0; face < 2; ++face) {
      fontData[face] = testing::shippedAssets().read(fonts[face]);
      ASSERT_NE(stbtt_InitFont(&font[face], fontData[face].data(), 0), 0);
    }
    world.setScreenSize({kWidth, kHeight});
    camera->background = {0.0f, 0.0f, 0.0f};
  }
  void TearDown() override {
    renderer.reset();
    context.reset();
  }

  std::unique_ptr<GlContext> context;
  std::unique_ptr<GlesRenderer> renderer;
  std::vector<unsigned char> fontData[2];
  stbtt_fontinfo font[2]{};  ///< regular, bold
};

TEST_F(TextRenderingTest, TheAlphabetMatchesTheFontsOwnRasterAtSmallSizes) {
  constexpr int kBand = 80;
  const float sizes[] = {12.0f, 16.0f, 24.0f};
  for (int i = 0; i < 3; ++i) {
    // White on black: the drop shadow falls on black and leaves no trace.
    auto& t = widget<Text>("line", {0.0f, 0.0f}, {kWidth - 20.0f, kBand});
    t.offset = {kWidth * 0.5f, kBand * (i + 0.5f)};
    t.align = 0.0f;
    t.fontSize = sizes[i];
    t.text = kAlphabet;
  }
  renderer->draw(world, {{kWidth, kHeight}, {0, 0}, {kWidth, kHeight}});
  const Picture p = renderer->lastFrame();
  ASSERT_EQ(p.width, kWidth);
  for (int i = 0; i < 3; ++i) {
    const stbtt_fontinfo& face = font[sizes[i] >= UiBatch::kBoldFrom ? 1 : 0];
    const Ink want = croppedInk(reference(face, kAlphabet, sizes[i], kWidth, kBand));
    const Ink got = cropped(p, i * kBand, kBand, kWidth);
    long ink = 0, off = 0;
    for (std::size_t k = 0; k < want.v.size(); ++k) {
      ink += want.v[k];
      off += std::abs(want.v[k] - got.v[k]);
    }
    ASSERT_GT(ink, 0);
    // Strokes lost, blurred or moved by a pixel each cost far more than this.
    EXPECT_LT(static_cast<double>(off) / static_cast<double>(ink), 0.08)
        << "at " << sizes[i] << " px";
  }
}

}  // namespace
}  // namespace gunsim
