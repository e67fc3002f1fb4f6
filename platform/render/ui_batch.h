#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/font_atlas.h"

namespace gunsim {

/// One corner of a user-interface quad, in logical screen pixels.
struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};     ///< atlas coordinates of a glyph
  glm::vec2 local{0.0f};  ///< from the panel's centre, pixels
  glm::vec2 half{0.0f};   ///< half the panel's size, pixels
  std::uint8_t color[4] = {255, 255, 255, 255};
  float radius = 0.0f;    ///< corner rounding, pixels
  float softness = 0.0f;  ///< blur of a shadow's edge, pixels; 0 for a crisp edge
  float mode = 0.0f;      ///< one of UiBatch::Mode
};

/// The quads of the user interface, built on the CPU in drawing order: panels
/// and bars as rounded rectangles (controls lit from above and darker while
/// pressed), and text as glyphs from the atlas, light text with a soft drop shadow.
class UiBatch {
 public:
  enum Mode : int {
    kPanel = 0,
    kGlyph = 1,  ///< from a distance field
    kGlyphShadow = 2,
    kButton = 3,
    kBitmapGlyph = 4,  ///< coverage at its own pixel size
    kBitmapShadow = 5,
  };
  /// Corner rounding of controls, as a fraction of their shorter side.
  static constexpr float kControlRounding = 0.3f;
  /// Text this large (pixels at the layout height) or larger is set in the bold face.
  static constexpr float kBoldFrom = 24.0f;

  /// Rebuilds the quads for `list` on a logical screen of `screen` pixels.
  void build(const DrawList& list, const FontAtlas& atlas, glm::vec2 screen);

  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;

 private:
  void panel(ScreenRect r, const float color[4], float radius, float softness, Mode mode);
  void text(const WidgetDraw& d, const FontAtlas& atlas, float scale);
  void quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const float color[4],
            Mode mode);

  std::vector<GlyphQuad> glyphs_;
};

}  // namespace gunsim
