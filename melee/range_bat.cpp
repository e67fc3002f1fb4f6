/*
 * Swings the bat when its trigger is touched and strikes what stands before it a moment later.
 * tick() starts a swing only while no clip plays; swing() plays clip and sound and starts the
 * strike sequence. After its delay, strike() first gathers the colliders in reach that lie ahead
 * and are not the bat's own, then pushes and damages their objects.
 */
#include "melee/range_bat.h"

#include <cstdint>
#include <utility>

#include <glm/geometric.hpp>

#include "melee/bat_swing.h"
#include "melee/level_refusals.h"
#include "melee/range_touch.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace gunsim {

void RangeBat::describe(Describe<RangeBat>& d) {
  d.field("swingAudioSource", &RangeBat::swingAudioSource)
      .field("swingSounds", &RangeBat::swingSounds)
      .field("swingAnims", &RangeBat::swingAnims)
      .field("reach", &RangeBat::reach)
      .field("facing", &RangeBat::facing)
      .field("force", &RangeBat::force)
      .field("damage", &RangeBat::damage)
      .field("strikeDelay", &RangeBat::strikeDelay)
      .internal("myanimation", &RangeBat::myanimation)
      .operation("swing", &RangeBat::swing);
}

std::string RangeBat::check() const {
  const auto* player = object().get<AnimationPlayer>();
  if (player == nullptr) return "a bat needs an AnimationPlayer";
  if (swingAudioSource == nullptr) return "'swingAudioSource' is required";
  if (auto why = listRefusal("swingSounds", swingSounds); !why.empty()) return why;
  if (auto why = listRefusal("swingAnims", swingAnims); !why.empty()) return why;
  // The entries can be dereferenced here because listRefusal() has already turned away null ones.
  for (const AnimClip* clip : swingAnims) {
    if (auto why = heldRefusal("swingAnims", *clip, *player); !why.empty()) return why;
  }
  // strike() normalizes this vector, and a zero length would give no usable direction.
  if (glm::length(facing) <= 0.0f) return "'facing' needs a direction, not [0, 0, 0]";
  return {};
}

void RangeBat::created() {
  myanimation = get<AnimationPlayer>();
}

void RangeBat::tick() {
  if (!myanimation->isPlaying() && touchingTrigger(world(), touch_)) swing();
}

// The test for a swing in progress sits in tick(), not here.
void RangeBat::swing() {
  playSwing(*myanimation, *swingAudioSource, swingSounds, swingAnims, world().random());
  start(strike(strikeDelay));
}

bool RangeBat::ownPart(const Object& o) const {
  // A body standing with the bat (the dummy shown with it) is not the bat.
  if (o.get<RigidBody>() != nullptr) return false;
  // Walks from the object up through its parents, so a part at any depth below the bat counts as
  // its own.
  for (const Object* at = &o; at != nullptr; at = at->parent()) {
    if (at == &object()) return true;
  }
  return false;
}

Sequence RangeBat::strike(float delay) {
  co_await seconds(delay);
  World& w = world();
  // Read after the wait, so the strike starts from where the bat is now, not where the swing
  // began.
  const glm::vec3 centre = object().position();
  const glm::vec3 ahead = glm::normalize(facing);
  // What the push or a "Damage" does may remove objects: gather first, by id.
  std::vector<std::pair<std::uint64_t, glm::vec3>> struck;
  for (Collider* c : w.physics().overlapSphere(centre, reach)) {
    const glm::vec3 at = c->worldCentre();
    // Keeps what lies strictly ahead: with facing (0, 0, -1), an offset of (1, 0, -1) gives 1 and
    // is struck, while (1, 0, 0) gives 0 and is skipped. The strict test also drops a collider
    // centred exactly on the bat, whose offset could not be normalized for the push.
    if (ownPart(c->object()) || glm::dot(at - centre, ahead) <= 0.0f) continue;
    struck.emplace_back(c->object().id(), at);
  }
  for (const auto& [id, at] : struck) {
    Object* o = w.findLive(id);
    // An earlier entry's damage may have removed this object.
    if (o == nullptr) continue;
    if (auto* body = o->get<RigidBody>()) body->addForce(glm::normalize(at - centre) * force);
    w.sendUpward(*o, "Damage", damage);
  }
}

}  // namespace gunsim
