#pragma once

#include <memory>

#include "platform/haptics/haptic_output.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace gunsim {

class Log;

/// Pulses felt through SDL: a phone's vibrator or a rumble device through the
/// haptic interface, else a game controller's rumble. Opened once, at start.
class SdlHaptics final : public HapticOutput {
 public:
  /// The first device that can rumble, or null (with a log line) where none can.
  static std::unique_ptr<SdlHaptics> open(Log& log);
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void pulse(float strength, float seconds) override;

 private:
  SdlHaptics() = default;

  _SDL_Haptic* haptic_ = nullptr;
  _SDL_GameController* pad_ = nullptr;
};

}  // namespace gunsim
