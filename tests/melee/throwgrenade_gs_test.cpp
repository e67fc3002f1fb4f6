/*
 * Runs a throwing arm on the game clock and checks when each throw starts, when the grenade leaves
 * the hand, where the clone appears and how it is pushed. The arm builds its grenades from a
 * template made here, and the tests find them by name among the world's top-level objects. Start
 * times are gathered by watching the throw clip after every frame, and pendingCalls shows how many
 * chains of throws are armed. Activating the arm starts one chain, a key press adds another, and
 * deactivating it drops them all.
 */
#include "melee/throwgrenade_gs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/core/euler.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "tests/melee/melee_rig.h"

namespace gunsim {
namespace {

using testing::kMeleeFrame;

/// A thrown grenade: a body that lives on (the arm does not remove it).
class GrenadeTemplate final : public Template {
 public:
  explicit GrenadeTemplate(bool withBody) : withBody_(withBody) {}
  const std::string& name() const override { return name_; }
  glm::vec3 position() const override { return {}; }
  glm::quat rotation() const override { return {1, 0, 0, 0}; }
  std::unique_ptr<Object> build(World& world) const override {
    // Every build makes a new object and passes its ownership to the caller. The tests count
    // clones by this object name, not by the template's own name.
    auto grenade = world.make("Thrown");
    if (withBody_) {
      auto& body = grenade->add<RigidBody>();
      body.useGravity = false;
    }
    grenade->add<SphereCollider>().radius = 0.04f;
    return grenade;
  }

 private:
  std::string name_ = "grenade";
  bool withBody_;
};

/// An arm on a stand turned by 90° about y, so that the arm's own axes and
/// its world pose differ from its local ones.
class ArmTest : public testing::MeleeRigTest {
 protected:
  throwgrenadeGS& spawnArm(float ejectdelay = 1.0f) {
    auto stand = world.make("Stand");
    stand->setLocalPosition({1.0f, 2.0f, 3.0f});
    stand->setLocalRotation(eulerDegrees({0.0f, 90.0f, 0.0f}));
    Object& root = stand->addChild(world.make("Arm"));
    root.setLocalPosition({0.0f, 0.5f, 0.0f});
    root.add<AnimationPlayer>().addClip(throwClip);
    auto& arm = root.add<throwgrenadeGS>();
    arm.ejectdelay = ejectdelay;
    arm.projectile = &grenade;
    arm.throwSound = &whoosh;
    arm.myAudioSource = &root.add<AudioSource>();
    // The held grenade has to sit below the arm, or check refuses it.
    arm.throwobject = &root.addChild(world.make("Held"));
    world.spawn(std::move(stand));
    return arm;
  }

  /// Grenades thrown so far and still in the scene.
  std::vector<Object*> thrown() const {
    std::vector<Object*> out;
    for (Object* o : world.topLevel()) {
      if (o->name() == "Thrown") out.push_back(o);
    }
    return out;
  }
  /// Frame start times (seconds) at which a throw began, up to `until`.
  std::vector<double> throwStarts(throwgrenadeGS& arm, double until) {
    std::vector<double> starts;
    runUntil(until, [&] {
      // The player holds one clip, so any current clip is a throw. At 0.01 s a frame, the limit of
      // 0.015 s lets a throw be noted in its first frame only.
      if (arm.myanimation->current() != nullptr && arm.myanimation->time() < 0.015f) {
        starts.push_back(world.time() - toSeconds(kMeleeFrame));
      }
    });
    return starts;
  }

  AnimClip throwClip{throwgrenadeGS::kThrowClip, 0.8f, {}};
  Sound whoosh{"whoosh", 0.4f, 44'100, {}};
  GrenadeTemplate grenade{true};
};

void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
  // The sizes must agree before the loop indexes both lists. A failure here leaves this helper,
  // not the test that called it.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << "throw " << i;
}

TEST_F(ArmTest, AThrowEveryThreeSecondsReleasesItsGrenadeOneSecondAfterItStarts) {
  auto& arm = spawnArm();
  // Stops with the clock at 1.0 s and the frame that starts then not yet run, so the next step is
  // the one that begins the throw.
  runUntil(1.0);
  EXPECT_TRUE(arm.throwobject->activeSelf());
  world.step(kMeleeFrame);  // the first throw starts
  EXPECT_FALSE(arm.throwobject->activeSelf());
  EXPECT_EQ(arm.myAudioSource->playingClip(), &whoosh);
  EXPECT_GE(arm.myAudioSource->pitch, 0.9f);
  EXPECT_LE(arm.myAudioSource->pitch, 1.0f);
  runUntil(2.0);
  EXPECT_FALSE(arm.throwobject->activeSelf()) << "hidden until the release";
  EXPECT_TRUE(thrown().empty());
  world.step(kMeleeFrame);
  EXPECT_TRUE(arm.throwobject->activeSelf());
  ASSERT_EQ(thrown().size(), 1u);

  // The throw at 1.0 s is over before the watching starts, so the list begins at 4.0.
  expectTimes(throwStarts(arm, 10.5), {4.0, 7.0, 10.0});
}

TEST_F(ArmTest, WithNoEjectDelayTheHandIsEmptyForAFrameTheCloneComesNextAndIsPushedAfter) {
  auto& arm = spawnArm(0.0f);
  runUntil(1.0);
  world.step(kMeleeFrame);  // the throw starts: the hand empties
  EXPECT_FALSE(arm.throwobject->activeSelf());
  EXPECT_TRUE(thrown().empty());
  world.step(kMeleeFrame);  // the release: the grenade back in the hand, the clone out
  EXPECT_TRUE(arm.throwobject->activeSelf());
  ASSERT_EQ(thrown().size(), 1u);
  Object& clone = *thrown().front();
  const Object& own = arm.object();
  EXPECT_LT(glm::distance(clone.position(), own.position()), 1e-5f) << "at the arm's world pose";
  // A quaternion and its negative are the same turn, so only the size of the dot product counts.
  EXPECT_GT(std::abs(glm::dot(clone.rotation(), own.rotation())), 0.99999f);
  EXPECT_EQ(clone.get<RigidBody>()->pendingForce(), glm::vec3(0.0f)) << "not pushed yet";
  world.step(kMeleeFrame);  // the push, in the grenade's own axes: its forward is world +x
  const glm::vec3 force = clone.get<RigidBody>()->pendingForce();
  EXPECT_NEAR(force.x, 200.0f, 1e-3f);
  EXPECT_NEAR(force.y, 50.0f, 1e-3f);
  EXPECT_NEAR(force.z, 0.0f, 1e-3f);
}

TEST_F(ArmTest, OneKAddsAChainOfItsOwnAndANewActivationLeavesOnlyItsOwn) {
  auto& arm = spawnArm();
  runUntil(2.5);
  // The press at 2.5 s throws again at 5.5 s and 8.5 s, while the activation's chain goes on at
  // 4.0 s and 7.0 s. The first clip and its release at 2.0 s are over by then.
  pressK();  // a throw at once, and a second chain 3 s on
  rest();
  expectTimes(throwStarts(arm, 8.6), {4.0, 5.5, 7.0, 8.5});
  EXPECT_EQ(arm.pendingCalls("throwstuff"), 2);

  // Both chains are dropped and one new one starts, which throws 1 s after the activation and
  // every 3 s from there.
  arm.object().setActive(false);
  arm.object().setActive(true);
  const double at = world.time();
  expectTimes(throwStarts(arm, at + 7.5), {at + 1.0, at + 4.0, at + 7.0});
}

TEST_F(ArmTest, DeactivatingMidThrowCancelsTheNextUntilTheArmComesBackWithTheGrenadeInHand) {
  auto& arm = spawnArm();
  runUntil(1.5);  // 0.5 s into the first throw
  // The release was due at 2.0 s, so it is cut off together with the next throw.
  arm.object().setActive(false);
  runUntil(6.0);
  EXPECT_TRUE(thrown().empty()) << "the cut throw never released";
  EXPECT_EQ(arm.pendingCalls("throwstuff"), 0);
  arm.object().setActive(true);
  EXPECT_TRUE(arm.throwobject->activeSelf()) << "the grenade is back in the hand";
  // The arm comes back at 6.0 s and throws 1 s later; the throw after that, at 10.0 s, lies past
  // the end of the watch.
  expectTimes(throwStarts(arm, 9.5), {7.0});
}

TEST_F(ArmTest, KChainsStopAtEight) {
  auto& arm = spawnArm(0.5f);
  world.step(kMeleeFrame);
  // The activation's chain already takes one of the eight places, so no more than seven of these
  // twelve presses can add one.
  for (int i = 0; i < 12; ++i) {
    pressK();
    rest();
  }
  EXPECT_EQ(arm.pendingCalls("throwstuff"), 8);
  runUntil(world.time() + 3.0);  // the presses' own throws release
  const std::size_t before = thrown().size();
  // A window of exactly one period sees each chain release once, whatever its offset.
  runUntil(world.time() + 3.0);
  EXPECT_EQ(thrown().size() - before, 8u) << "eight chains, one grenade each per 3 s";
  EXPECT_EQ(arm.pendingCalls("throwstuff"), 8);
}

TEST_F(ArmTest, LevelDataThatWouldBreakTheThrowIsRefused) {
  auto& arm = spawnArm();
  EXPECT_EQ(arm.check(), "");
  GrenadeTemplate bodiless{false};
  arm.projectile = &bodiless;
  EXPECT_NE(arm.check().find("has no RigidBody"), std::string::npos) << arm.check();
  // The good template is put back so that the checks below meet only the fault in throwobject, and
  // so that the arm no longer points at a local.
  arm.projectile = &grenade;
  arm.throwobject = &arm.object();
  EXPECT_NE(arm.check().find("'throwobject' must be below the thrower"), std::string::npos);
  // The arm itself and the stand above it are both refused, so below means strictly below.
  arm.throwobject = &arm.object().root();
  EXPECT_NE(arm.check().find("'throwobject' must be below the thrower"), std::string::npos);
}

}  // namespace
}  // namespace gunsim
