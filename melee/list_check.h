#pragma once

#include <string>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"

namespace gunsim {

/// Why the designer list `name` cannot be drawn from: it is empty or holds an
/// empty entry; "" when every entry is there.
template <class T>
std::string listRefusal(const std::string& name, const std::vector<const T*>& list) {
  if (list.empty()) return "'" + name + "' needs at least one entry";
  for (const T* entry : list) {
    if (entry == nullptr) return "'" + name + "' holds an empty entry";
  }
  return {};
}

/// Why `player` cannot play the clip of the field `name`: it does not hold it,
/// and a clip the player cannot play never ends. "" when it holds it.
inline std::string heldRefusal(const std::string& name, const AnimClip& clip,
                               const AnimationPlayer& player) {
  if (player.holds(clip.name)) return {};
  return "'" + name + "' names the clip '" + clip.name +
         "', which the AnimationPlayer does not hold";
}

}  // namespace gunsim
