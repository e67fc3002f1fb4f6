/*
 * Turns fresh contacts of a rigid body into one-shot sounds. Each tick compares the body's
 * contacts with the colliders remembered from the tick before, takes the hardest closing speed
 * among the new ones, and then stores contacts and velocity for the next tick. That storing comes
 * before the checks that may keep the landing silent, so a quiet contact still counts as touched.
 */
#include "platform/audio/landing_sound.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/physics/rigid_body.h"

namespace gunsim {

namespace {
// The quietest landing against the loudest: a touch at `minSpeed` still ticks.
constexpr float kSoftest = 0.15f;
}  // namespace

void LandingSound::describe(Describe<LandingSound>& d) {
  d.field("sound", &LandingSound::sound)
      .field("minSpeed", &LandingSound::minSpeed)
      .field("fullSpeed", &LandingSound::fullSpeed)
      .internal("landings", &LandingSound::landings);
}

std::string LandingSound::check() const {
  if (sound == nullptr) return "'sound' is required";
  if (object().get<RigidBody>() == nullptr) return "a landing sound needs a RigidBody beside it";
  if (object().get<AudioSource>() == nullptr) {
    return "a landing sound needs an AudioSource beside it";
  }
  // Written as a negated comparison so that NaN is refused too.
  if (!(minSpeed > 0.0f)) return "'minSpeed' must be more than 0";
  if (!(fullSpeed > minSpeed)) return "'fullSpeed' must be more than 'minSpeed'";
  return {};
}

void LandingSound::started() {
  touching_.reserve(8);
  findNeighbours();
  if (body_ != nullptr) lastVelocity_ = body_->velocity();
}

void LandingSound::findNeighbours() {
  neighboursSeen_ = object().components().size();
  body_ = object().get<RigidBody>();
  voice_ = object().get<AudioSource>();
}

void LandingSound::tick() {
  if (object().components().size() != neighboursSeen_) findNeighbours();
  if (body_ == nullptr) return;
  // The speed it came in at is the one it had before this step met the surface.
  float hardest = 0.0f;
  // Falling at 3 onto a surface whose normal points straight up gives 3; moving away gives a
  // negative value, which `max` drops.
  for (const Contact& c : body_->contacts()) {
    const Collider* other = c.collider.get();
    if (std::find(touching_.begin(), touching_.end(), other) != touching_.end()) continue;
    hardest = std::max(hardest, -glm::dot(lastVelocity_, c.normal));
  }
  touching_.clear();
  for (const Contact& c : body_->contacts()) touching_.push_back(c.collider.get());
  lastVelocity_ = body_->velocity();

  if (hardest < minSpeed || voice_ == nullptr || sound == nullptr) return;
  if (world().now() - lastLanding_ < kGap) return;
  lastLanding_ = world().now();
  ++landings;
  // With the default speeds, a meeting at 3 plays at 3 / 4 = 0.75, and one at 4 or faster at 1.
  voice_->playOneShot(*sound, std::clamp(hardest / fullSpeed, kSoftest, 1.0f));
}

}  // namespace gunsim
