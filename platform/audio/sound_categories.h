#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/level/codec.h"

namespace gunsim {

/// How loud one kind of sound is and where it is heard. The game's sounds
/// are mixed by kind (shots loudest, mechanics well below, clicks quiet, the
/// interface soft), so a recipe names its category instead of its level.
struct SoundCategory {
  float peak = 0.9f;   ///< the loudest sample of every sound in it, 0..1
  bool placed = true;  ///< heard from where it plays, in the room; false: centred, dry
};

/// The categories of the sound bank, read from level data
/// (assets/sounds/categories.json, described in assets/sounds/README.md).
class SoundCategories {
 public:
  /// Reads `{"NAME": {"peak": dBFS, "placed": bool}, ...}`. Throws LevelError
  /// with the category and the reason for anything it cannot use.
  static SoundCategories read(const Json& json);

  /// The category of that name, or null.
  [[nodiscard]] const SoundCategory* find(std::string_view name) const;
  /// Every category's name, sorted, joined by ", " (for messages).
  [[nodiscard]] std::string names() const;

 private:
  std::map<std::string, SoundCategory, std::less<>> categories_;
};

}  // namespace gunsim
