#pragma once

namespace gunsim {

/// Where a short vibration is felt: a phone's motor or a pad's rumble.
class HapticOutput {
 public:
  virtual ~HapticOutput() = default;
  /// One pulse of `strength` (0..1) lasting `seconds` (at most a second).
  virtual void pulse(float strength, float seconds) = 0;
};

}  // namespace gunsim
