#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace gunsim {

class AssetRoot;

/// Where one glyph of a laid-out line goes on the screen, and where it is in
/// the atlas.
struct GlyphQuad {
  glm::vec2 min{0.0f};  ///< screen pixels, top left
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
  /// Coverage drawn pixel for pixel, rather than a distance field to threshold.
  bool bitmap = false;
};

/// Type faces in one single-channel texture: text smaller than kBitmapBelow
/// pixels is rasterised at its own pixel size the first time it is asked for
/// (a distance field loses thin strokes there), larger text comes from signed
/// distance fields baked once. Printable ASCII, Latin-1 and common
/// punctuation, with the faces' kerning; any other character shows as '?'.
class FontAtlas {
 public:
  /// Pixels of one em at which the distance fields are baked.
  static constexpr float kBakeSize = 48.0f;
  /// Distance in baked pixels from a glyph's edge to the end of its field.
  static constexpr int kSpread = 6;
  /// Text below this many pixels an em is drawn from a bitmap of its own size.
  static constexpr float kBitmapBelow = 40.0f;
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 2048;

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  /// Bakes the faces in `fonts` (TrueType files of `files`), face i from
  /// fonts[i]. A face that cannot be read is left out and named in `error`.
  bool load(const AssetRoot& files, const std::vector<std::string>& fonts, std::string& error);

  [[nodiscard]] int faces() const { return static_cast<int>(faces_.size()); }
  /// Texture rows from the top, kWidth × kHeight bytes: distance fields (128
  /// marks a glyph's edge) and coverage bitmaps. They grow as new sizes are drawn.
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// Counts the changes to pixels(), so that a texture knows when to upload again.
  [[nodiscard]] int revision() const { return revision_; }

  /// Width of one line of UTF-8 text at `size` pixels an em.
  [[nodiscard]] float measure(int face, std::string_view text, float size) const;
  /// Distance from a line's top to its baseline, and a line's full height.
  [[nodiscard]] float ascent(int face, float size) const;
  [[nodiscard]] float lineHeight(int face, float size) const;

  /// Appends the quads of one line whose top left is at `origin` (screen pixels).
  void layout(int face, std::string_view text, float size, glm::vec2 origin,
              std::vector<GlyphQuad>& out) const;

 private:
  struct Glyph {
    glm::vec2 offset{0.0f};  ///< top left from the pen on the baseline, strike pixels
    glm::vec2 extent{0.0f};  ///< strike pixels
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;  ///< strike pixels
    int index = 0;         ///< the glyph in its font, for kerning
  };
  /// One face's glyphs at one size: the distance fields, or a bitmap size.
  struct Strike {
    float pixels = 0.0f;     ///< one em
    float unitScale = 0.0f;  ///< strike pixels per font unit
    bool bitmap = false;
    bool complete = true;  ///< every glyph found room in the texture
    std::unordered_map<char32_t, Glyph> glyphs;
  };
  struct Source;
  struct Face {
    std::unique_ptr<Source> source;
    Strike field;
    // Baked when first drawn, from inside the const lookups.
    mutable std::map<int, Strike> bitmaps;  ///< by pixels an em
    float ascent = 0.0f;                    ///< pixels for each pixel of the em
    float lineHeight = 0.0f;
  };
  struct Shelf {
    int x = 0, y = 0, rowHeight = 0;
  };

  [[nodiscard]] const Strike& strike(int face, float size) const;
  [[nodiscard]] Strike bake(const Face& face, float pixels, bool bitmap) const;
  [[nodiscard]] bool place(int w, int h, int& x, int& y) const;
  void copyIn(const std::vector<std::uint8_t>& from, int w, int h, int x, int y) const;
  [[nodiscard]] static const Glyph& glyph(const Strike& strike, char32_t c);
  [[nodiscard]] float kerning(const Face& face, const Strike& strike, const Glyph& left,
                              const Glyph& right) const;

  std::vector<Face> faces_;
  mutable std::vector<std::uint8_t> pixels_;
  mutable Shelf shelf_;
  mutable int revision_ = 0;
};

/// The next code point of UTF-8 text at `at`, moving `at` past it; a broken
/// sequence yields U+FFFD and moves on by one byte.
[[nodiscard]] char32_t nextCodePoint(std::string_view text, std::size_t& at);

}  // namespace gunsim
