/*
 * Turns presses on a screen rectangle into a held named input. Each tick updates two independent
 * claims, the pointer's and one finger's, and hold passes on their union, so the input is let go
 * only when both have ended. Deactivation drops both claims, so no input stays held by a hidden
 * button.
 */
#include "platform/kit/touch_button.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/control.h"
#include "platform/ui/describe_widget.h"

namespace gunsim {

void TouchButton::describe(Describe<TouchButton>& d) {
  describeWidget(d);
  d.field("input", &TouchButton::input).internal("holding", &TouchButton::holding);
}

std::string TouchButton::check() const {
  if (input.empty()) return "a touch button needs the name of its 'input'";
  return {};
}

void TouchButton::tick() {
  const Input& in = world().input();
  const ScreenRect area = rect(world().screenSize());
  if (in.fireDown()) {
    // Decided only on the frame the press starts: sliding off keeps the hold, and sliding on does
    // not begin one.
    pointerOn_ = area.contains(in.pointer());
  } else if (!in.fireHeld()) {
    pointerOn_ = false;
  }
  // A second finger that lands on the button holds it until it lifts.
  const auto& fingers = in.fingers();
  // A lifted finger is forgotten before the search below, so another landing in the same frame can
  // take over.
  if (finger_ && std::none_of(fingers.begin(), fingers.end(),
                              [this](const Input::Finger& f) { return f.id == *finger_; })) {
    finger_.reset();
  }
  for (const Input::Finger& f : fingers) {
    if (!finger_ && f.down && area.contains(f.at)) finger_ = f.id;
  }
  hold(pointerOn_ || finger_.has_value());
}

void TouchButton::deactivated() {
  pointerOn_ = false;
  finger_.reset();
  hold(false);
}

void TouchButton::hold(bool held) {
  // The world's input is told of changes only, not every frame.
  if (held == holding) return;
  holding = held;
  world().input().setNamed(input, held);
}

const Widget* TouchButton::under(World& world, glm::vec2 pixel) {
  const glm::vec2 screen = world.screenSize();
  const Widget* found = nullptr;
  world.forEachObject([&](Object& o) {
    if (found != nullptr || !o.activeInScene()) return;
    const Widget* w = o.get<TouchButton>();
    if (w == nullptr) w = o.get<Control>();
    if (w != nullptr && w->rect(screen).contains(pixel)) found = w;
  });
  return found;
}

}  // namespace gunsim
