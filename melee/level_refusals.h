#pragma once

#include <string>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/physics/rigid_body.h"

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

/// Why `held` cannot be the object that a control hides while it throws: it
/// is the control's own object or above it, and hiding it would end the
/// throw with the hand empty. "" when it is below.
inline std::string hiddenRefusal(const std::string& name, const Object& held, const Object& own) {
  for (const Object* o = &own; o != nullptr; o = o->parent()) {
    if (o == &held) return "'" + name + "' must be below the thrower, not the thrower itself";
  }
  return {};
}

/// Why `thrown` cannot be thrown: its root carries no RigidBody to push.
inline std::string bodyRefusal(const std::string& name, const Template& thrown, World& world) {
  if (thrown.build(world)->get<RigidBody>() != nullptr) return {};
  return "'" + name + "' names the template '" + thrown.name() + "', which has no RigidBody";
}

}  // namespace gunsim
