/*
 * Finds one device that can rumble and sends pulses to it through SDL. `open` tries the haptic
 * interface first and looks for a game controller only when that gives nothing, so an object it
 * returns has exactly one of `haptic_` and `pad_` set. `pulse` relies on this: without a haptic
 * device it goes straight to the pad.
 */
#include "platform/haptics/sdl_haptics.h"

#include <cmath>
#include <string>

#include <SDL.h>

#include "platform/core/log.h"

namespace gunsim {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;

// A haptic device with a simple rumble: on a phone, its vibrator.
SDL_Haptic* openRumble() {
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (h == nullptr) continue;
    // A device that opens but cannot start its rumble is closed again before the next index is
    // tried.
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) return h;
    SDL_HapticClose(h);
  }
  return nullptr;
}

SDL_GameController* openPad() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i) == SDL_FALSE) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (pad == nullptr) continue;
    if (SDL_GameControllerHasRumble(pad) == SDL_TRUE) return pad;
    SDL_GameControllerClose(pad);
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<SdlHaptics> SdlHaptics::open(Log& log) {
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    log.line(std::string("haptics: none (") + SDL_GetError() + ")");
    return nullptr;
  }
  // The constructor is private, out of reach of std::make_unique, hence the plain `new`.
  std::unique_ptr<SdlHaptics> out(new SdlHaptics);
  out->haptic_ = openRumble();
  if (out->haptic_ == nullptr) out->pad_ = openPad();
  if (out->haptic_ == nullptr && out->pad_ == nullptr) {
    // The destructor hands the subsystems back.
    log.line("haptics: no device that can vibrate");
    return nullptr;
  }
  const char* name = out->haptic_ != nullptr ? SDL_HapticName(SDL_HapticIndex(out->haptic_))
                                             : SDL_GameControllerName(out->pad_);
  log.line(std::string("haptics: ") + (name != nullptr ? name : "a device without a name"));
  return out;
}

SdlHaptics::~SdlHaptics() {
  // Devices are closed before the subsystems they were opened from are shut down.
  if (haptic_ != nullptr) SDL_HapticClose(haptic_);
  if (pad_ != nullptr) SDL_GameControllerClose(pad_);
  SDL_QuitSubSystem(kSubsystems);
}

void SdlHaptics::pulse(float strength, float seconds) {
  const auto ms = static_cast<Uint32>(std::lround(seconds * 1000.0f));
  if (haptic_ != nullptr) {
    SDL_HapticRumblePlay(haptic_, strength, ms);
    return;
  }
  // Strength 0..1 spans the 16-bit range: 0.5 gives 32768 and 1 gives 65535, the most that fits.
  const auto level = static_cast<Uint16>(std::lround(strength * 65535.0f));
  SDL_GameControllerRumble(pad_, level, level, ms);
}

}  // namespace gunsim
