#pragma once

#include <string>
#include <string_view>

namespace gunsim {

// The names that tie the screens and the weapons together: preference keys,
// scene names and tags. Every other file uses these, never its own literals.

/// Whether the range screen has ever been opened (0 or 1).
inline constexpr std::string_view kFirstTimeKey = "FT";
/// Index of the chosen weapon, shared by the gallery and the range.
inline constexpr std::string_view kCurrentGunKey = "CurrentGun";
/// Written as 1 on every launch.
inline constexpr std::string_view kFromStartKey = "FromStart";
/// 1 while the gallery is being opened from the range, which then shows the
/// range's gun rather than its configured one; cleared as the gallery opens.
inline constexpr std::string_view kBackFromRangeKey = "BackFromRange";
/// 1 when the player turned the vibration on a shot off; 0 (never written) keeps it on.
inline constexpr std::string_view kVibrationOffKey = "VibrationOff";
/// Prefix of a range gun's rounds key; the gun's number follows in decimal.
inline constexpr std::string_view kGunBulletsPrefix = "GunBullets";

/// The rounds key of range gun `gunNum`: "GunBullets7" for gun 7.
inline std::string gunBulletsKey(int gunNum) {
  return std::string(kGunBulletsPrefix) + std::to_string(gunNum);
}

inline constexpr std::string_view kMainMenuScene = "MainMenu";
inline constexpr std::string_view kGunSelectionScene = "gunselection";
inline constexpr std::string_view kGamePlayScene = "GamePlay";
/// The scene the game opens with.
inline constexpr std::string_view kLaunchScene = "Launch";

/// Every showcase weapon template of the gallery, and so every clone.
inline constexpr std::string_view kMenuGunTag = "menugun";
/// The touch collider over a range gun's trigger.
inline constexpr std::string_view kGunTriggerTag = "guntrigger";
/// The touch collider over a range gun's magazine.
inline constexpr std::string_view kGunReloadTag = "gunreload";

/// The key that refills (range) or fires once more (gallery).
inline constexpr std::string_view kReloadKey = "K";

}  // namespace gunsim
