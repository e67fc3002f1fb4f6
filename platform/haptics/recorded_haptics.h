#pragma once

#include <cstdint>

#include "platform/haptics/haptic_output.h"

namespace gunsim {

/// A stand-in for the vibrating device, for headless runs and tests: it feels
/// nothing and keeps the count of pulses and the last one.
class RecordedHaptics final : public HapticOutput {
 public:
  void pulse(float strength, float seconds) override {
    ++pulses_;
    lastStrength_ = strength;
    lastSeconds_ = seconds;
  }

  [[nodiscard]] std::uint64_t pulses() const { return pulses_; }
  [[nodiscard]] float lastStrength() const { return lastStrength_; }
  [[nodiscard]] float lastSeconds() const { return lastSeconds_; }

 private:
  std::uint64_t pulses_ = 0;
  float lastStrength_ = 0.0f;
  float lastSeconds_ = 0.0f;
};

}  // namespace gunsim
