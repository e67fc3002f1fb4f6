#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace gunsim {

/// Where one glyph of a laid-out line goes on the screen, and where it is in
/// the atlas.
struct GlyphQuad {
  glm::vec2 min{0.0f};  ///< screen pixels, top left
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
};

/// Type faces baked once into one single-channel texture as signed distance
/// fields, so that text stays sharp at every size: printable ASCII, Latin-1
/// and common punctuation; any other character shows as '?'.
class FontAtlas {
 public:
  /// Pixels of one em at which glyphs are baked.
  static constexpr float kBakeSize = 48.0f;
  /// Distance in baked pixels from a glyph's edge to the end of its field.
  static constexpr int kSpread = 6;
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 1024;

  /// Bakes the faces in `fonts` (TrueType files), face i from fonts[i]. A face
  /// that cannot be read is left out and named in `error`.
  bool load(const std::vector<std::filesystem::path>& fonts, std::string& error);

  [[nodiscard]] int faces() const { return static_cast<int>(faces_.size()); }
  /// Texture rows from the top, kWidth × kHeight bytes; 128 marks a glyph's edge.
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }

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
    glm::vec2 offset{0.0f};  ///< top left from the pen on the baseline, baked pixels
    glm::vec2 extent{0.0f};  ///< baked pixels
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;  ///< baked pixels
  };
  struct Face {
    std::unordered_map<char32_t, Glyph> glyphs;
    float ascent = 0.0f;  ///< baked pixels
    float lineHeight = 0.0f;
  };

  [[nodiscard]] const Glyph& glyph(const Face& face, char32_t c) const;

  std::vector<Face> faces_;
  std::vector<std::uint8_t> pixels_;
};

/// The next code point of UTF-8 text at `at`, moving `at` past it; a broken
/// sequence yields U+FFFD and moves on by one byte.
[[nodiscard]] char32_t nextCodePoint(std::string_view text, std::size_t& at);

}  // namespace gunsim
