#include "platform/haptics/haptics.h"

#include <algorithm>

namespace gunsim {

void Haptics::pulse(float strength, float seconds) {
  if (output_ == nullptr) return;
  // NaN compares false and so is sent as nothing, like zero.
  if (!(strength > 0.0f) || !(seconds > 0.0f)) return;
  output_->pulse(std::min(strength, 1.0f), std::min(seconds, 1.0f));
}

}  // namespace gunsim
