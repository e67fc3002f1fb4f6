#include "firearms/shot_caster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "firearms/firearm.h"
#include "firearms/hit_surface.h"
#include "platform/audio/audio_source.h"
#include "platform/core/facing.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/particle_emitter.h"

namespace gunsim {

namespace {

// Shots seen in one frame beyond this are not cast: no gun fires that fast.
constexpr std::uint64_t kMostShotsAFrame = 4;
// Marks and effects sit this far out of the surface, so they are not hidden in it.
constexpr float kLift = 0.002f;

// The first component of kind T on `o` or above it.
template <class T>
T* above(Object& o) {
  for (Object* at = &o; at != nullptr; at = at->parent()) {
    if (T* found = at->get<T>()) return found;
  }
  return nullptr;
}

void place(Object& o, const RayHit& hit) {
  o.setPosition(hit.point + hit.normal * kLift);
  o.setRotation(facing(hit.normal));
}

}  // namespace

void ShotCaster::describe(Describe<ShotCaster>& d) {
  d.field("mark", &ShotCaster::mark)
      .field("maxMarks", &ShotCaster::maxMarks)
      .field("puff", &ShotCaster::puff)
      .field("puffParticles", &ShotCaster::puffParticles)
      .field("sparks", &ShotCaster::sparks)
      .field("sparkParticles", &ShotCaster::sparkParticles)
      .field("ricochetVoice", &ShotCaster::ricochetVoice)
      .field("ricochet", &ShotCaster::ricochet)
      .internal("hits", &ShotCaster::hits)
      .internal("lastHit", &ShotCaster::lastHit);
}

std::string ShotCaster::check() const {
  if (get<Firearm>() == nullptr) return "a shot caster needs a firearm on its object";
  if (mark == nullptr) return "'mark' is required";
  if (maxMarks < 1) return "'maxMarks' must be 1 or more";
  if (puffParticles < 0 || sparkParticles < 0) return "particle counts cannot be negative";
  return {};
}

void ShotCaster::created() {
  gun_ = get<Firearm>();
  // The whole ring up front: a shot only takes a slot.
  marks_.assign(static_cast<std::size_t>(std::max(maxMarks, 1)), nullptr);
}

void ShotCaster::activated() {
  // Shots taken while it was away were never seen downrange.
  if (gun_) seen_ = gun_->shots();
}

void ShotCaster::tick() {
  if (!gun_) return;
  const std::uint64_t shots = gun_->shots();
  if (shots - seen_ > kMostShotsAFrame) seen_ = shots - kMostShotsAFrame;
  for (; seen_ < shots; ++seen_) castShot();
}

void ShotCaster::deactivated() {
  // The gun is put away: its group comes off the targets.
  World& w = world();
  for (const Ref<Object>& ref : marks_) {
    Object* left = ref.get();
    if (left == nullptr || !left->activeSelf()) continue;
    left->setActive(false);
    if (Object* on = left->parent()) w.sendUpward(*on, kMarksMoved);
  }
}

void ShotCaster::castShot() {
  const Firearm& gun = *gun_;
  const Object* muzzle = gun.muzzle.get();
  if (muzzle == nullptr) return;
  const glm::quat turn = muzzle->rotation();
  const glm::vec3 right = turn * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 up = turn * glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 line = stray(turn * glm::vec3(0.0f, 0.0f, 1.0f), gun.inaccuracy, right, up);
  const glm::vec3 origin = muzzle->position();
  Physics& physics = world().physics();
  for (std::int32_t i = 0; i < std::max(gun.projectilecount, 1); ++i) {
    const glm::vec3 direction = stray(line, gun.spreadNormal, right, up);
    if (auto hit = physics.raycast(Ray{origin, direction}, gun.range)) land(*hit, direction);
  }
}

glm::vec3 ShotCaster::stray(const glm::vec3& direction, float degrees, const glm::vec3& right,
                            const glm::vec3& up) {
  Random& random = world().random();
  // Uniform over the disc: the square root spreads the radius out.
  const float reach =
      std::sqrt(random.u()) * std::tan(glm::radians(std::clamp(degrees, 0.0f, 45.0f)));
  const float angle = 2.0f * std::numbers::pi_v<float> * random.u();
  return glm::normalize(direction + reach * (std::cos(angle) * right + std::sin(angle) * up));
}

void ShotCaster::land(const RayHit& hit, const glm::vec3& direction) {
  World& w = world();
  const Firearm& gun = *gun_;
  Object& struck = *hit.object;
  ++hits;
  lastHit = hit;
  if (RigidBody* body = above<RigidBody>(struck)) {
    body->addImpulse(direction * (gun.force * kBlowSeconds), hit.point);
  }
  leaveMark(struck, hit);
  const HitSurface* surface = above<HitSurface>(struck);
  const bool metal = surface != nullptr && surface->metal;
  if (ParticleEmitter* dust = puff.get()) {
    place(dust->object(), hit);
    dust->emit(puffParticles);
  }
  if (metal) {
    if (ParticleEmitter* spark = sparks.get()) {
      place(spark->object(), hit);
      spark->emit(sparkParticles);
    }
    if (AudioSource* voice = ricochetVoice.get(); voice != nullptr && ricochet != nullptr) {
      place(voice->object(), hit);
      voice->playOneShot(*ricochet);
    }
  }
  // Last: "Damage" may take away what was struck, and its marks with it.
  w.sendUpward(struck, "Damage", gun.damage);
}

void ShotCaster::leaveMark(Object& struck, const RayHit& hit) {
  World& w = world();
  Ref<Object>& slot = marks_[nextMark_];
  nextMark_ = (nextMark_ + 1) % marks_.size();
  Object* left = slot.get();
  // A mark moves on only within what it is on; elsewhere a fresh one is made.
  if (left != nullptr && left->parent() != &struck) {
    Object* was = left->parent();
    const bool shown = left->activeSelf();
    w.destroy(*left);
    if (was != nullptr && shown) w.sendUpward(*was, kMarksMoved);
    left = nullptr;
  }
  if (left == nullptr) {
    left = &struck.addChild(mark->build(w));
    slot = left;
  }
  left->setActive(true);
  place(*left, hit);
}

}  // namespace gunsim
