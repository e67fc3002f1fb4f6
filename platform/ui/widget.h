#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace gunsim {

/// A screen rectangle in pixels, from the top left.
struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  [[nodiscard]] bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
  }
  [[nodiscard]] glm::vec2 centre() const { return (min + max) * 0.5f; }
};

/// Something drawn on the user interface. It is laid out on a landscape screen
/// 720 pixels high: its centre sits at `anchor` (0..1 of the screen, from the
/// top left) plus `offset`, and other screen heights scale offset and size.
class Widget : public Component {
 public:
  /// The height the layout is written for, in pixels.
  static constexpr float kLayoutHeight = 720.0f;

  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 offset{0.0f};
  glm::vec2 size{100.0f, 40.0f};
  glm::vec4 color{1.0f};
  int layer = 0;  ///< higher layers draw on top and take touches first

  [[nodiscard]] ScreenRect rect(glm::vec2 screen) const;
};

}  // namespace gunsim
