/*
 * Rasterises glyphs into one shared texture and lays out lines of text as quads over it. load()
 * reads the fonts and bakes a distance-field strike for each; strike() then picks that or a bitmap
 * strike, baked on demand, and measure() and layout() walk the text through it. Even these const
 * calls can therefore write pixels and raise the revision, so the texture upload has to come after
 * layout and before drawing, and concurrent calls need a lock outside.
 */
#include "platform/render/font_atlas.h"

#include <algorithm>
#include <cmath>

#include <stb_truetype.h>

#include "platform/files/asset_root.h"
#include "platform/render/distance_field.h"

namespace gunsim {

namespace {

constexpr char32_t kFallback = U'?';
// Empty texels between bitmaps, so that filtering never bleeds a neighbour in.
constexpr int kBitmapPadding = 1;

// Leaves out the control codes, 127 to 159 among them.
std::vector<char32_t> bakedCharacters() {
  std::vector<char32_t> set;
  for (char32_t c = 32; c < 127; ++c) set.push_back(c);
  for (char32_t c = 160; c < 256; ++c) set.push_back(c);
  for (char32_t c : {U'–', U'—', U'‘', U'’', U'“', U'”', U'•', U'…', U'€', U'→', U'←', U'▶'}) {
    set.push_back(c);
  }
  return set;
}

}  // namespace

// The font info points into data, so the bytes must live as long as it does and stay put once
// stbtt_InitFont has run.
struct FontAtlas::Source {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

// Defined here, where Source is complete, because the unique_ptr in Face has to be able to delete
// it.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

// Needs `at` to be inside the text. The lead byte tells how many bytes follow, and each of those
// adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int extra = lead < 0x80           ? 0
              : (lead >> 5) == 0x6  ? 1
              : (lead >> 4) == 0xE  ? 2
              : (lead >> 3) == 0x1E ? 3
                                    : -1;
  // Catches a stray continuation byte as well as a sequence cut off by the end of the text.
  if (extra < 0 || at + extra >= text.size()) {
    ++at;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes.
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) {
      // Moves past the lead byte only, so C3 41 yields U+FFFD and then still the letter A.
      ++at;
      return 0xFFFD;
    }
    c = (c << 6) | (next & 0x3F);
  }
  at += 1 + extra;
  return c;
}

bool FontAtlas::load(const AssetRoot& files, const std::vector<std::string>& fonts,
                     std::string& error) {
  // Faces, pixels and shelf are reset together: glyphs kept from before would point at texels that
  // are about to be reused.
  faces_.clear();
  pixels_.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
  shelf_ = {};
  ++revision_;
  bool ok = true;
  for (const auto& name : fonts) {
    auto source = std::make_unique<Source>();
    std::string why = "not a TrueType font";
    try {
      source->data = files.read(name);
    } catch (const AssetError& e) {
      // The data stays empty after a failed read, so the size test below reports this reason.
      why = e.what();
    }
    // A file that is no font at all has no first face: stb would read past
    // its end, so it never sees one.
    const int offset =
        source->data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(source->data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&source->info, source->data.data(), offset) == 0) {
      error += (error.empty() ? "" : "; ") + std::string("cannot read font ") + name + ": " + why;
      // The other fonts still load; false means that at least one is missing.
      ok = false;
      continue;
    }
    Face face;
    face.source = std::move(source);
    // Metrics are kept for an em of one pixel, so ascent() and lineHeight() only multiply by the
    // size. The descent is negative in stb: 1900, -500 and no gap in a 2000-unit em give a line
    // height of 1.2.
    const float perPixel = stbtt_ScaleForMappingEmToPixels(&face.source->info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.source->info, &ascent, &descent, &gap);
    face.ascent = static_cast<float>(ascent) * perPixel;
    face.lineHeight = static_cast<float>(ascent - descent + gap) * perPixel;
    face.field = bake(face, kBakeSize, false);
    faces_.push_back(std::move(face));
  }
  return ok;
}

bool FontAtlas::place(int w, int h, int& x, int& y) const {
  // Glyphs fill rows from left to right. At x = 1000 a glyph 30 wide would end at 1030, past 1024,
  // so a new row opens one texel below the tallest glyph of the last.
  if (shelf_.x + w > kWidth) {
    shelf_.x = 0;
    shelf_.y += shelf_.rowHeight + 1;
    shelf_.rowHeight = 0;
  }
  if (shelf_.y + h > kHeight || w > kWidth) return false;
  x = shelf_.x;
  y = shelf_.y;
  shelf_.x += w + 1;
  shelf_.rowHeight = std::max(shelf_.rowHeight, h);
  return true;
}

// Expects a rectangle granted by place(), as it does no bounds check of its own.
void FontAtlas::copyIn(const std::vector<std::uint8_t>& from, int w, int h, int x, int y) const {
  for (int row = 0; row < h; ++row) {
    std::copy_n(from.begin() + row * w, w, pixels_.begin() + (y + row) * kWidth + x);
  }
}

FontAtlas::Strike FontAtlas::bake(const Face& face, float pixels, bool bitmap) const {
  const stbtt_fontinfo& info = face.source->info;
  Strike strike;
  strike.pixels = pixels;
  strike.bitmap = bitmap;
  strike.unitScale = stbtt_ScaleForMappingEmToPixels(&info, pixels);
  const float scale = strike.unitScale;
  // A distance field needs room around the outline to fall off in.
  const int margin = bitmap ? kBitmapPadding : kSpread;
  for (char32_t c : bakedCharacters()) {
    const int code = static_cast<int>(c);
    Glyph g;
    g.index = stbtt_FindGlyphIndex(&info, code);
    // Index 0 means the font lacks the character. The fallback is kept even so, because glyph()
    // looks it up with at(), which throws when it is absent.
    if (g.index == 0 && c != kFallback) continue;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, g.index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0 + 2 * margin, h = y1 - y0 + 2 * margin;
    int x = 0, y = 0;
    // A space has an empty box: it takes no texels and keeps only its advance.
    if (x1 > x0 && y1 > y0) {
      if (!place(w, h, x, y)) {
        // The remaining glyphs are still tried, but strike() will not use a bitmap strike marked
        // this way.
        strike.complete = false;
        continue;
      }
      std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h, 0);
      // Draws inside the margin, with the padded width as row stride: a 10 by 12 box with a margin
      // of 6 lands in the middle of 22 by 24.
      stbtt_MakeGlyphBitmap(&info, coverage.data() + margin * w + margin, x1 - x0, y1 - y0, w,
                            scale, scale, g.index);
      copyIn(bitmap ? coverage : distanceField(coverage, w, h, kSpread), w, h, x, y);
      // Taking off the margin keeps the outline itself in its place relative to the pen.
      g.offset = {static_cast<float>(x0 - margin), static_cast<float>(y0 - margin)};
      g.extent = {static_cast<float>(w), static_cast<float>(h)};
      g.uvMin = {static_cast<float>(x) / kWidth, static_cast<float>(y) / kHeight};
      g.uvMax = {static_cast<float>(x + w) / kWidth, static_cast<float>(y + h) / kHeight};
    }
    strike.glyphs.emplace(c, g);
  }
  ++revision_;
  return strike;
}

// Expects a valid face; measure() and layout() check it first. The reference lasts until the next
// load(), since adding to a std::map moves no other entry.
const FontAtlas::Strike& FontAtlas::strike(int face, float size) const {
  const Face& f = faces_[face];
  if (size >= kBitmapBelow) return f.field;
  // Nearby sizes share a strike: 17.6 and 18.2 both use 18.
  const int pixels = std::max(1, static_cast<int>(std::lround(size)));
  auto found = f.bitmaps.find(pixels);
  // An incomplete strike stays in the map too, so a full texture does not cause a new bake on
  // every call.
  if (found == f.bitmaps.end()) {
    found = f.bitmaps.emplace(pixels, bake(f, static_cast<float>(pixels), true)).first;
  }
  // With the texture full, the fields still draw the text, only less crisply.
  return found->second.complete ? found->second : f.field;
}

const FontAtlas::Glyph& FontAtlas::glyph(const Strike& strike, char32_t c) {
  if (auto found = strike.glyphs.find(c); found != strike.glyphs.end()) return found->second;
  return strike.glyphs.at(kFallback);
}

float FontAtlas::kerning(const Face& face, const Strike& strike, const Glyph& left,
                         const Glyph& right) const {
  // Converts font units to strike pixels; negative values pull a pair together.
  return static_cast<float>(
             stbtt_GetGlyphKernAdvance(&face.source->info, left.index, right.index)) *
         strike.unitScale;
}

float FontAtlas::measure(int face, std::string_view text, float size) const {
  if (face < 0 || face >= faces()) return 0.0f;
  const Strike& s = strike(face, size);
  float width = 0.0f;
  const Glyph* last = nullptr;
  for (std::size_t at = 0; at < text.size();) {
    const Glyph& g = glyph(s, nextCodePoint(text, at));
    if (last != nullptr) width += kerning(faces_[face], s, *last, g);
    width += g.advance;
    last = &g;
  }
  // Sums in strike pixels, then scales once to the size asked for, such as by 17.6 / 18.
  return width * size / s.pixels;
}

float FontAtlas::ascent(int face, float size) const {
  return face < 0 || face >= faces() ? 0.0f : faces_[face].ascent * size;
}

float FontAtlas::lineHeight(int face, float size) const {
  return face < 0 || face >= faces() ? 0.0f : faces_[face].lineHeight * size;
}

void FontAtlas::layout(int face, std::string_view text, float size, glm::vec2 origin,
                       std::vector<GlyphQuad>& out) const {
  if (face < 0 || face >= faces()) return;
  const Strike& s = strike(face, size);
  const float k = size / s.pixels;
  glm::vec2 pen{origin.x, origin.y + ascent(face, size)};
  // A bitmap lands on whole pixels, drawn at its own size.
  if (s.bitmap) pen.y = std::round(pen.y);
  const Glyph* last = nullptr;
  // No increment here: nextCodePoint() moves `at` by at least one byte, which ends the loop.
  for (std::size_t at = 0; at < text.size();) {
    const Glyph& g = glyph(s, nextCodePoint(text, at));
    if (last != nullptr) pen.x += kerning(faces_[face], s, *last, g) * k;
    last = &g;
    if (g.extent.x > 0.0f) {
      // Only the quad is rounded. The pen keeps its fraction, so rounding errors do not add up
      // along the line and its end agrees with measure().
      const glm::vec2 min =
          s.bitmap ? glm::vec2(std::round(pen.x), pen.y) + g.offset : pen + g.offset * k;
      const glm::vec2 extent = s.bitmap ? g.extent : g.extent * k;
      out.push_back({min, min + extent, g.uvMin, g.uvMax, s.bitmap});
    }
    pen.x += g.advance * k;
  }
}

}  // namespace gunsim
