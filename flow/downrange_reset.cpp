/*
 * Keeps each prop's local pose and the ids of its subtree from the start, and restores them when
 * the gun index in the preferences differs from the last tick's. `stands_` matches `props` by
 * index, so the list must keep its order after `started`.
 */
#include "flow/downrange_reset.h"

#include <functional>

#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs.h"

namespace gunsim {

namespace {

void eachBelow(Object& top, const std::function<void(Object&)>& visit) {
  visit(top);
  for (const auto& child : top.children()) eachBelow(*child, visit);
}

}  // namespace

void DownrangeReset::describe(Describe<DownrangeReset>& d) {
  d.field("props", &DownrangeReset::props).operation("putBack", &DownrangeReset::putBack);
}

std::string DownrangeReset::check() const {
  for (const Ref<Object>& prop : props) {
    if (prop == nullptr) return "'props' has an empty entry";
  }
  return {};
}

void DownrangeReset::started() {
  stands_.clear();
  for (const Ref<Object>& prop : props) {
    Stand stand{prop->localPosition(), prop->localRotation(), {}};
    // Ids are kept instead of pointers, as a part may be destroyed before the reset.
    eachBelow(*prop, [&stand](Object& o) { stand.parts.insert(o.id()); });
    stands_.push_back(std::move(stand));
  }
  gun_ = world().prefs().getInt(kCurrentGunKey);
}

void DownrangeReset::tick() {
  const std::int32_t gun = world().prefs().getInt(kCurrentGunKey);
  if (gun_ != gun) putBack();
  gun_ = gun;
}

void DownrangeReset::putBack() {
  World& w = world();
  for (std::size_t i = 0; i < props.size() && i < stands_.size(); ++i) {
    Object* prop = props[i].get();
    if (prop == nullptr) continue;
    const Stand& stand = stands_[i];
    prop->setLocalPosition(stand.position);
    prop->setLocalRotation(stand.rotation);
    if (auto* body = prop->get<RigidBody>()) {
      body->setVelocity(glm::vec3(0.0f));
      body->setAngularVelocity(glm::vec3(0.0f));
    }
    // Collected first and destroyed afterwards, so the walk never iterates a child list that is
    // being changed.
    std::vector<Object*> added;
    eachBelow(*prop, [&](Object& o) {
      if (!stand.parts.contains(o.id())) added.push_back(&o);
    });
    // Only the top of what was added: its children go with it.
    for (Object* o : added) {
      // A mark stuck on the prop has a known parent and is destroyed; the mark's own child has an
      // unknown one and is skipped.
      if (o->parent() == nullptr || stand.parts.contains(o->parent()->id())) w.destroy(*o);
    }
    w.broadcast(*prop, "putBack");
  }
}

}  // namespace gunsim
