#include "platform/render/font_atlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "platform/render/distance_field.h"

namespace gunsim {

namespace {

constexpr char32_t kFallback = U'?';

std::vector<char32_t> bakedCharacters() {
  std::vector<char32_t> set;
  for (char32_t c = 32; c < 127; ++c) set.push_back(c);
  for (char32_t c = 160; c < 256; ++c) set.push_back(c);
  for (char32_t c : {U'–', U'—', U'‘', U'’', U'“', U'”', U'•', U'…', U'€', U'→', U'←', U'▶'}) {
    set.push_back(c);
  }
  return set;
}

// Packs boxes into rows from the top, left to right.
class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}
  bool place(int w, int h, int& x, int& y) {
    if (x_ + w > width_) {
      x_ = 0;
      y_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    if (y_ + h > height_ || w > width_) return false;
    x = x_;
    y = y_;
    x_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
  }

 private:
  int width_, height_;
  int x_ = 0, y_ = 0, rowHeight_ = 0;
};

}  // namespace

char32_t nextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int extra = lead < 0x80           ? 0
              : (lead >> 5) == 0x6  ? 1
              : (lead >> 4) == 0xE  ? 2
              : (lead >> 3) == 0x1E ? 3
                                    : -1;
  if (extra < 0 || at + extra >= text.size()) {
    ++at;
    return 0xFFFD;
  }
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    c = (c << 6) | (next & 0x3F);
  }
  at += 1 + extra;
  return c;
}

bool FontAtlas::load(const std::vector<std::filesystem::path>& fonts, std::string& error) {
  faces_.clear();
  pixels_.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
  ShelfPacker packer(kWidth, kHeight);
  const std::vector<char32_t> characters = bakedCharacters();
  bool ok = true;
  for (const auto& path : fonts) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), {}};
    stbtt_fontinfo info;
    if (data.empty() ||
        stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
      error += (error.empty() ? "" : "; ") + std::string("cannot read font ") + path.string();
      ok = false;
      continue;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    Face face;
    face.ascent = static_cast<float>(ascent) * scale;
    face.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    for (char32_t c : characters) {
      if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) == 0 && c != kFallback) continue;
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &advance, &bearing);
      Glyph g;
      g.advance = static_cast<float>(advance) * scale;
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetCodepointBitmapBox(&info, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
      const int w = x1 - x0 + 2 * kSpread, h = y1 - y0 + 2 * kSpread;
      int x = 0, y = 0;
      if (x1 > x0 && y1 > y0 && packer.place(w, h, x, y)) {
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h, 0);
        stbtt_MakeCodepointBitmap(&info, coverage.data() + kSpread * w + kSpread, x1 - x0, y1 - y0,
                                  w, scale, scale, static_cast<int>(c));
        const std::vector<std::uint8_t> field = distanceField(coverage, w, h, kSpread);
        for (int row = 0; row < h; ++row) {
          std::copy_n(field.begin() + row * w, w, pixels_.begin() + (y + row) * kWidth + x);
        }
        g.offset = {static_cast<float>(x0 - kSpread), static_cast<float>(y0 - kSpread)};
        g.extent = {static_cast<float>(w), static_cast<float>(h)};
        g.uvMin = {static_cast<float>(x) / kWidth, static_cast<float>(y) / kHeight};
        g.uvMax = {static_cast<float>(x + w) / kWidth, static_cast<float>(y + h) / kHeight};
      }
      face.glyphs.emplace(c, g);
    }
    faces_.push_back(std::move(face));
  }
  return ok;
}

const FontAtlas::Glyph& FontAtlas::glyph(const Face& face, char32_t c) const {
  if (auto found = face.glyphs.find(c); found != face.glyphs.end()) return found->second;
  return face.glyphs.at(kFallback);
}

float FontAtlas::measure(int face, std::string_view text, float size) const {
  if (face < 0 || face >= faces()) return 0.0f;
  const Face& f = faces_[face];
  float width = 0.0f;
  for (std::size_t at = 0; at < text.size();) width += glyph(f, nextCodePoint(text, at)).advance;
  return width * size / kBakeSize;
}

float FontAtlas::ascent(int face, float size) const {
  return face < 0 || face >= faces() ? 0.0f : faces_[face].ascent * size / kBakeSize;
}

float FontAtlas::lineHeight(int face, float size) const {
  return face < 0 || face >= faces() ? 0.0f : faces_[face].lineHeight * size / kBakeSize;
}

void FontAtlas::layout(int face, std::string_view text, float size, glm::vec2 origin,
                       std::vector<GlyphQuad>& out) const {
  if (face < 0 || face >= faces()) return;
  const Face& f = faces_[face];
  const float k = size / kBakeSize;
  glm::vec2 pen{origin.x, origin.y + f.ascent * k};
  for (std::size_t at = 0; at < text.size();) {
    const Glyph& g = glyph(f, nextCodePoint(text, at));
    if (g.extent.x > 0.0f) {
      const glm::vec2 min = pen + g.offset * k;
      out.push_back({min, min + g.extent * k, g.uvMin, g.uvMax});
    }
    pen.x += g.advance * k;
  }
}

}  // namespace gunsim
