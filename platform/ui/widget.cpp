/*
 * Turns a widget's layout into screen pixels: at 1440 high, a 100 by 40 widget covers 200 by 80.
 */
#include "platform/ui/widget.h"

namespace gunsim {

ScreenRect Widget::rect(glm::vec2 screen) const {
  const float scale = screen.y / kLayoutHeight;
  const glm::vec2 centre = anchor * screen + offset * scale;
  const glm::vec2 half = size * scale * 0.5f;
  return {centre - half, centre + half};
}

}  // namespace gunsim
