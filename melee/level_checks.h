#pragma once

#include <string>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace gunsim {

// Refusals of level data shared by the melee weapons: each returns why the
// named field cannot work, or "".

/// A clip that must be set and held by the weapon's own player.
inline std::string clipRefusal(const std::string& field, const AnimClip* clip,
                               const AnimationPlayer& anim) {
  if (clip == nullptr) return "'" + field + "' is required";
  if (!anim.holds(clip->name))
    return "'" + field + "': the AnimationPlayer holds no clip '" + clip->name + "'";
  return {};
}

/// A list the weapon draws from: at least one entry and no empty one.
template <class T>
std::string listRefusal(const std::string& field, const std::vector<T*>& list) {
  if (list.empty()) return "'" + field + "' needs at least one entry";
  for (const T* entry : list) {
    if (entry == nullptr) return "'" + field + "' has an empty entry";
  }
  return {};
}

/// A list of clips to draw from, each held by the weapon's own player.
inline std::string clipListRefusal(const std::string& field,
                                   const std::vector<const AnimClip*>& list,
                                   const AnimationPlayer& anim) {
  if (auto why = listRefusal(field, list); !why.empty()) return why;
  for (const AnimClip* clip : list) {
    if (auto why = clipRefusal(field, clip, anim); !why.empty()) return why;
  }
  return {};
}

/// The grenade thrower's object: an animation player holding "throwAnim".
inline std::string throwerRefusal(const std::string& field, const Ref<Object>& thrower) {
  if (thrower == nullptr) return "'" + field + "' is required";
  const auto* anim = thrower->get<AnimationPlayer>();
  if (anim == nullptr || !anim->holds("throwAnim")) {
    return "'" + field + "' needs an AnimationPlayer holding 'throwAnim'";
  }
  return {};
}

}  // namespace gunsim
