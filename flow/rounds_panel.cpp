/*
 * Each tick looks up the gun the range shows, writes its reserve into a text and turns the refill
 * prompt on or off; with no gun or no reserve count, the text is cleared and the prompt hidden.
 */
#include "flow/rounds_panel.h"

#include <charconv>
#include <string_view>

#include "flow/shown_gun.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/ui/text.h"

namespace gunsim {

void RoundsPanel::describe(Describe<RoundsPanel>& d) {
  d.field("range", &RoundsPanel::range)
      .field("reserve", &RoundsPanel::reserve)
      .field("outOfRounds", &RoundsPanel::outOfRounds);
}

std::string RoundsPanel::check() const {
  if (!range) return "'range' is required";
  if (!reserve) return "'reserve' is required";
  return {};
}

void RoundsPanel::tick() {
  if (!range || !reserve) return;
  const RangeGun* gun = shownGun(*range, shown_);
  const auto held = gun != nullptr ? gun->reserveRounds() : std::nullopt;
  // Written only when it reads differently: the count is read every frame.
  if (held) {
    // The digits go in after the two-character prefix, so 96 ends at line + 4 and the view holds
    // four characters without needing a terminator.
    char line[16] = "/ ";
    const char* end = std::to_chars(line + 2, line + sizeof line, *held).ptr;
    const std::string_view count(line, static_cast<std::size_t>(end - line));
    if (reserve->text != count) reserve->text.assign(count);
  } else {
    reserve->text.clear();
  }
  // A value in held implies a non-null gun, so it is tested first.
  const bool empty = held && *held <= 0 && gun->loadedRounds() <= 0;
  if (outOfRounds && outOfRounds->activeSelf() != empty) outOfRounds->setActive(empty);
}

}  // namespace gunsim
