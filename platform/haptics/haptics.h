#pragma once

#include "platform/haptics/haptic_output.h"

namespace gunsim {

/// The world's way to the device that vibrates: nothing is felt unless an
/// output is set (headless runs, a desktop without a pad).
class Haptics {
 public:
  /// The device pulses go to, or null for none. It must outlive its use here.
  void setOutput(HapticOutput* output) { output_ = output; }

  /// Asks for a pulse of `strength` (clamped to 0..1) for `seconds` (clamped
  /// to 0..1). A pulse of no strength or no length is not sent.
  void pulse(float strength, float seconds);

 private:
  HapticOutput* output_ = nullptr;
};

}  // namespace gunsim
