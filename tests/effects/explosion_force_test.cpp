/*
 * Sets off explosions in a bare world and checks the sound each plays, its turn and lifetime, and
 * the damage and pushes it deals. The explosion does its work in the first step after it is
 * spawned, and the helper that spawns it runs that step, so targets must be in place before it is
 * called. Pushes are then waiting on the bodies and become velocity in the step after. Targets
 * record the damage messages they receive, so a test can tell how many came and of what size.
 */
#include "effects/explosion_force.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/core/euler.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/kinds.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs.h"

namespace gunsim {
namespace {

constexpr Micros kFrame = 10'000;

/// Counts the "Damage" that reaches its object, and how much.
class DamageLog final : public Component {
 public:
  static constexpr const char* kKind = "DamageLog";
  // Makes the method reachable by its name, which is how the blast can damage a component it knows
  // nothing about.
  static void describe(Describe<DamageLog>& d) { d.operation("Damage", &DamageLog::Damage); }
  void Damage(float amount) { taken.push_back(amount); }
  // A list and not a sum, so two messages of 150 are told apart from one of 300.
  std::vector<float> taken;
};

class ExplosionTest : public ::testing::Test {
 protected:
  ExplosionTest() { world.log().setEcho(false); }

  // The returned reference is good only while the explosion lives: after 0.5 s, about 50 steps,
  // its object is removed.
  explosionForce& explode(glm::vec3 at, std::vector<const Sound*> sounds) {
    auto o = world.make("Explosion");
    o->setLocalPosition(at);
    o->add<AudioSource>();
    auto& blast = o->add<explosionForce>();
    blast.explodeSounds = std::move(sounds);
    blast.myrotation = {-90.0f, 0.0f, 0.0f};
    blast.waitTime = 0.5f;
    world.spawn(std::move(o));
    world.step(kFrame);
    return blast;
  }

  /// A box at `at`; a rigid body on it when `body`.
  Object& box(std::string name, glm::vec3 at, bool body) {
    auto o = world.make(std::move(name));
    o->setLocalPosition(at);
    o->add<BoxCollider>().size = glm::vec3(0.2f);
    // Without gravity, the only speed a body gains comes from the blast.
    if (body) o->add<RigidBody>().useGravity = false;
    o->add<DamageLog>();
    return world.spawn(std::move(o));
  }

  static Sound sound(std::string name) {
    Sound s;
    s.name = std::move(name);
    s.length = 1.0f;
    return s;
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  Sound boom1 = sound("boom1");
  Sound boom2 = sound("boom2");
  Sound boom3 = sound("boom3");
};

TEST_F(ExplosionTest, ItNeverDrawsSlotZeroAndPutsTheSoundItPlayedThere) {
  struct Case {
    const char* name;
    std::vector<const Sound*> sounds;
    const Sound* played;  // null: silent
    std::vector<const Sound*> after;
  };
  // With two sounds only slot 1 can be drawn, and the one played then changes places with slot 0.
  // A single sound has nothing to change places with, and an empty list plays nothing and stays
  // empty.
  const Case cases[] = {
      {"two", {&boom1, &boom2}, &boom2, {&boom2, &boom1}},
      {"one", {&boom1}, &boom1, {&boom1}},
      {"none", {}, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    explosionForce& blast = explode({}, c.sounds);
    EXPECT_EQ(blast.myaudio->isPlaying(), c.played != nullptr);
    if (c.played != nullptr) {
      EXPECT_EQ(blast.myaudio->clip, c.played);
      EXPECT_GE(blast.myaudio->pitch, 0.9f);
      EXPECT_LE(blast.myaudio->pitch, 1.0f);
    }
    EXPECT_EQ(blast.explodeSounds, c.after);
  }
  // With three, many explosions in a row: never the one played just before.
  std::vector<const Sound*> list{&boom1, &boom2, &boom3};
  for (int i = 0; i < 30; ++i) {
    // Slot 0 holds the sound played last. Handing each explosion's reordered list to the next
    // carries that memory along, as the blasts themselves share nothing.
    const Sound* last = list[0];
    explosionForce& blast = explode({}, list);
    EXPECT_NE(blast.myaudio->clip, last);
    EXPECT_EQ(blast.explodeSounds[0], blast.myaudio->clip);
    list = blast.explodeSounds;
  }
}

TEST_F(ExplosionTest, ItTurnsItselfAndIsGoneAfterItsWaitTime) {
  explosionForce& blast = explode({}, {&boom1, &boom2});
  // The id is kept because the reference to the blast cannot be used once its object is gone.
  const std::uint64_t id = blast.object().id();
  const glm::quat expected = eulerDegrees({-90.0f, 0.0f, 0.0f});
  // A quaternion and its negative are the same turn, so the size of the dot product is compared,
  // not its sign.
  EXPECT_GT(std::abs(glm::dot(blast.object().rotation(), expected)), 0.9999f);
  // One frame already ran in explode, so 48 more make 0.49 s, just inside the wait of 0.5 s. Three
  // more make 0.52 s, just past it.
  for (int i = 0; i < 48; ++i) world.step(kFrame);
  EXPECT_NE(world.findLive(id), nullptr);
  for (int i = 0; i < 3; ++i) world.step(kFrame);
  EXPECT_EQ(world.findLive(id), nullptr);
}

TEST_F(ExplosionTest, EachColliderInTheSpherePushesItsOwnBodyAndDamagesItsObjectAndAncestors) {
  // The targets stand 1, 2 and 2 units from the blast, inside its reach, and the last stands 8
  // away, outside it.
  Object& can = box("can", {1.0f, 0.0f, 0.0f}, true);
  Object& crate = box("crate", {0.0f, 0.0f, -2.0f}, true);
  // The crate's lid: a collider on a child, not on the body's own object.
  Object& lid = crate.addChild(world.make("lid"));
  lid.setLocalPosition({0.0f, 0.3f, 0.0f});
  lid.add<BoxCollider>().size = glm::vec3(0.2f);
  lid.add<DamageLog>();
  // A plate of two colliders and no body: nothing to push, two messages.
  Object& plate = box("plate", {-2.0f, 0.0f, 0.0f}, false);
  Object& half = plate.addChild(world.make("half"));
  half.add<BoxCollider>().size = glm::vec3(0.2f);
  Object& far = box("far", {8.0f, 0.0f, 0.0f}, true);

  explode({}, {&boom1, &boom2});
  const auto taken = [](Object& o) { return o.get<DamageLog>()->taken; };
  EXPECT_EQ(taken(can), std::vector<float>{150.0f});
  EXPECT_EQ(taken(lid), std::vector<float>{150.0f});
  EXPECT_EQ(taken(crate), (std::vector<float>{150.0f, 150.0f})) << "its own and its lid's";
  EXPECT_EQ(taken(plate), (std::vector<float>{150.0f, 150.0f})) << "once per collider";
  EXPECT_TRUE(taken(far).empty());

  // The pushes act in the next step: away from the centre lowered by 3 units.
  const glm::vec3 canAway = glm::normalize(glm::vec3(1.0f, 3.0f, 0.0f));
  // The force falls off with the true distance: 200 * 0.8 at 1 unit and 200 * 0.6 at 2. Only its
  // direction uses the lowered centre: from (0, -3, 0) to the can is (1, 3, 0), so bodies are
  // thrown up as well as out.
  EXPECT_LT(glm::length(can.get<RigidBody>()->pendingForce() - canAway * (200.0f * 0.8f)), 1e-3f);
  EXPECT_GT(glm::length(crate.get<RigidBody>()->pendingForce()), 0.0f)
      << "pushed through its own collider only";
  const glm::vec3 crateAway = glm::normalize(glm::vec3(0.0f, 3.0f, -2.0f));
  // The match with exactly 120 shows the lid's collider added no second push to the crate's body,
  // though its damage did climb to the crate.
  EXPECT_LT(glm::length(crate.get<RigidBody>()->pendingForce() - crateAway * (200.0f * 0.6f)),
            1e-3f);
  EXPECT_EQ(far.get<RigidBody>()->pendingForce(), glm::vec3(0.0f));
  world.step(kFrame);
  EXPECT_GT(can.get<RigidBody>()->velocity().x, 0.0f);
  EXPECT_GT(can.get<RigidBody>()->velocity().y, 0.0f);
}

}  // namespace
}  // namespace gunsim
