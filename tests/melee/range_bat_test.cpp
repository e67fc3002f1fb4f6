/*
 * Lets a bat strike once at a crate and reads the hit count, the damage and the push it received.
 * Each case spawns its own bat and crate, starts the swing, runs frames until the delayed strike
 * has happened and then clears both away. The bat's grip carries a tally too, so a strike on its
 * own parts would show.
 */
#include "melee/range_bat.h"

#include <gtest/gtest.h>

#include <string>

#include "effects/damage_tally.h"
#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs.h"

namespace gunsim {
namespace {

constexpr Micros kFrame = 10'000;

/// A bat at the origin striking toward -z with a reach of 2, and one crate
/// standing where each case puts it.
class RangeBatTest : public ::testing::Test {
 protected:
  RangeBatTest() { world.log().setEcho(false); }

  RangeBat& spawnBat() {
    auto root = world.make("Bat");
    root->add<AnimationPlayer>().addClip(swingClip);
    auto& bat = root->add<RangeBat>();
    bat.swingAudioSource = &root->add<AudioSource>();
    bat.swingSounds = {&swish};
    bat.swingAnims = {&swingClip};
    Object& grip = root->addChild(world.make("Grip"));
    grip.setLocalPosition({0.0f, 0.0f, -0.3f});  // the bat's own collider, in front
    grip.add<BoxCollider>().size = glm::vec3(0.1f);
    grip.add<DamageTally>();
    world.spawn(std::move(root));
    return bat;
  }
  /// A loose crate; `withBat` stands it below the bat, as the range's dummy is.
  Object& spawnCrate(RangeBat& bat, const glm::vec3& at, bool withBat) {
    // Gravity is off, so the crate stays at the height the case gives it until the strike.
    auto crate = world.make("Crate");
    crate->setLocalPosition(at);
    crate->add<BoxCollider>().size = glm::vec3(0.4f);
    crate->add<RigidBody>().useGravity = false;
    crate->add<DamageTally>();
    return withBat ? bat.object().addChild(std::move(crate)) : world.spawn(std::move(crate));
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  AnimClip swingClip{"swing", 0.4f, {}};
  Sound swish{"swish", 0.3f, 44'100, {}};
};

TEST_F(RangeBatTest, TheStrikeReachesOnlyWhatStandsWithinReachInFront) {
  struct Case {
    const char* where;
    glm::vec3 at;
    bool withBat;
    bool struck;
  };
  // The bat stands at the origin, so the first crate's centre is about 1.58 away, inside the reach
  // of 2. The second crate's near face is still 2.8 away, as its box reaches 0.2 from the centre.
  const Case cases[] = {
      {"in front, within reach", {0.5f, 0.0f, -1.5f}, false, true},
      {"in front, beyond reach", {0.0f, 0.0f, -3.0f}, false, false},
      {"behind, within reach", {0.0f, 0.0f, 1.0f}, false, false},
      {"standing with the bat, in front", {0.5f, 0.0f, -1.5f}, true, true},
  };
  for (const Case& c : cases) {
    RangeBat& bat = spawnBat();
    Object& crate = spawnCrate(bat, c.at, c.withBat);
    world.step(kFrame);
    bat.swing();
    // The loop runs on while the clock equals strikeAt, so the frame that starts at that moment is
    // also run.
    const Micros strikeAt = world.now() + toMicros(bat.strikeDelay);
    while (world.now() <= strikeAt) world.step(kFrame);
    const auto& tally = *crate.get<DamageTally>();
    EXPECT_EQ(tally.hits, c.struck ? 1 : 0) << c.where;
    EXPECT_EQ(tally.damageTaken, c.struck ? bat.damage : 0.0f) << c.where;
    if (c.struck) {
      const glm::vec3 push = crate.get<RigidBody>()->pendingForce();
      EXPECT_NEAR(glm::length(push), bat.force, 1e-2f) << "away from the bat";
      // With the bat at the origin, the crate's position is also the direction away from it.
      EXPECT_GT(glm::dot(push, c.at), 0.0f);
    }
    EXPECT_EQ(bat.object().find("Grip")->get<DamageTally>()->hits, 0) << "never its own parts";
    // A crate below the bat goes with it; a loose one would stay and could be struck in the next
    // case.
    if (!c.withBat) world.destroy(crate);
    world.destroy(bat.object());
  }
}

}  // namespace
}  // namespace gunsim
