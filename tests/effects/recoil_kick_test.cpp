/*
 * Checks the spring that kicks a gun and the camera after a shot, and the pulse sent with it. The
 * fixture spawns a camera and a gun, waits out the ready motion and only then records the rest
 * pose against which lifts and distances are measured. Tests fire, step the world in fixed frames
 * and compare poses with that rest. One test builds worlds of its own instead, to run the same
 * shot at two frame lengths.
 */
#include "effects/recoil_kick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "firearms/generic_shooter_gp.h"
#include "flow/names.h"
#include "platform/core/euler.h"
#include "platform/haptics/recorded_haptics.h"
#include "tests/firearms/gun_rig.h"

namespace gunsim {
namespace {

using testing::GunRigTest;
using testing::kFrame;

// Degrees the object's forward (+z for a gun, -z for a camera) is lifted
// above where `rest` pointed it.
float liftDegrees(const glm::quat& now, const glm::quat& rest, float forward) {
  // Undoing `rest` puts the direction in the rest pose's own axes, where its y is the sine of the
  // lift: 0.5 means 30 degrees. The clamp is for rounding, as a y just above 1 would make `asin`
  // return NaN.
  const glm::vec3 f = glm::conjugate(rest) * (now * glm::vec3(0.0f, 0.0f, forward));
  return glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
}

class RecoilKickTest : public GunRigTest {
 protected:
  RecoilKickTest() {
    camera = &testing::spawnCamera(world).object();
    world.haptics().setOutput(&felt);
  }

  /// A range pistol turned to face along +x, as the range lays them out,
  /// with a RecoilKick handed to `fit`, settled after its ready motion.
  RecoilKick& spawnGun(float standIn, float ownRecoil = 0.0f) {
    auto root = testing::buildGun<genericShooterGP>(world, assets, "Gun");
    root->setLocalRotation(eulerDegrees({0.0f, 90.0f, 0.0f}));
    gun = root->get<genericShooterGP>();
    gun->recoil = ownRecoil;
    // Added and filled in before the spawn, so the component has its values when the gun becomes
    // active. The reference and `gun` stay good afterwards, because moving `root` hands over the
    // pointer and not the object.
    RecoilKick& kick = root->add<RecoilKick>();
    kick.recoil = standIn;
    gunObject = &world.spawn(std::move(root));
    // The ready clip lasts 0.3 s, or 30 frames, and begins on the first one. Reading the rest pose
    // sooner could catch the gun in motion.
    frames(31);
    restRotation = gunObject->localRotation();
    restPosition = gunObject->localPosition();
    return kick;
  }

  [[nodiscard]] float gunLift() const {
    return liftDegrees(gunObject->localRotation(), restRotation, 1.0f);
  }

  /// Fires once and follows the kick for `seconds`: its highest lift, and
  /// how far back the gun came at that moment.
  struct Peak {
    float lift = 0.0f;
    float back = 0.0f;
  };
  Peak fireAndWatch(float seconds, Micros frame = kFrame) {
    gun->fire();
    Peak peak;
    // Time is counted in whole microseconds, so 1 s at the default frame is exactly 100 steps.
    for (Micros t = 0; t < static_cast<Micros>(seconds * 1e6f); t += frame) {
      world.step(frame);
      if (const float lift = gunLift(); lift > peak.lift) {
        peak.lift = lift;
        peak.back = glm::length(gunObject->localPosition() - restPosition);
      }
    }
    return peak;
  }

  RecordedHaptics felt;
  Object* camera = nullptr;
  Object* gunObject = nullptr;
  genericShooterGP* gun = nullptr;
  glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 restPosition{0.0f};
};

TEST_F(RecoilKickTest, AShotLiftsTheMuzzleAndTheSpringBringsItBackToRest) {
  RecoilKick& kick = spawnGun(4.0f);
  const Peak peak = fireAndWatch(1.0f);
  EXPECT_GT(peak.lift, 1.0f) << "the muzzle rises";
  EXPECT_GT(peak.back, 0.005f) << "the gun comes back toward the hand";
  // Exact zeros: the spring has to come to a full stop, not keep a small remainder that moves the
  // gun for ever.
  EXPECT_EQ(kick.kick, 0.0f);
  EXPECT_EQ(kick.kickSpeed, 0.0f);
  EXPECT_LT(glm::length(gunObject->localPosition() - restPosition), 1e-6f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(gunObject->localRotation(), restRotation)), 1.0f, 1e-6f);
}

// The spring's offset every 40 ms after a shot, over 0.24 s, run at frames
// of `frame` microseconds in a world of its own.
std::vector<float> kickEvery40ms(Micros frame) {
  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  testing::GunAssets assets;
  testing::spawnCamera(world);
  auto root = testing::buildGun<genericShooterGP>(world, assets, "Gun");
  RecoilKick& kick = root->add<RecoilKick>();
  kick.recoil = 4.0f;
  genericShooterGP& gun = *root->get<genericShooterGP>();
  world.spawn(std::move(root));
  // 0.4 s outlasts the 0.3 s ready clip and divides evenly by both frame lengths used: 40 steps of
  // 10 ms or 10 of 40 ms.
  for (Micros t = 0; t < 400'000; t += frame) world.step(frame);
  gun.fire();
  // The kick begins on the frame after the shot; from there the clocks agree.
  world.step(frame);
  std::vector<float> at;
  for (Micros t = frame; t <= 240'000; t += frame) {
    world.step(frame);
    // Samples fall on multiples of 40 ms, so `frame` must divide 40,000. Frames of 10 ms and 40 ms
    // both give six samples; 30 ms would give only those at 120 and 240 ms.
    if (t % 40'000 == 0) at.push_back(kick.kick);
  }
  return at;
}

TEST(RecoilKickClockTest, TheKickFollowsTheGameClockWhateverTheFrameLength) {
  const std::vector<float> fast = kickEvery40ms(10'000);
  const std::vector<float> slow = kickEvery40ms(40'000);
  ASSERT_EQ(fast.size(), 6u);
  ASSERT_EQ(slow.size(), fast.size());
  for (std::size_t i = 0; i < fast.size(); ++i) {
    EXPECT_NEAR(slow[i], fast[i], 1e-4f) << "at " << (i + 1) * 40 << " ms";
  }
  // Had the spring already stopped, the last samples would agree as zeros and say nothing about
  // the clock.
  EXPECT_NE(fast.back(), 0.0f) << "still moving after 0.24 s";
}

TEST_F(RecoilKickTest, HeavierRecoilKicksHarder) {
  float lastLift = 0.0f;
  float lastBack = 0.0f;
  for (const float recoil : {2.0f, 5.0f, 12.0f}) {
    SCOPED_TRACE(recoil);
    spawnGun(recoil);
    const Peak peak = fireAndWatch(0.3f);
    EXPECT_GT(peak.lift, lastLift);
    EXPECT_GT(peak.back, lastBack);
    lastLift = peak.lift;
    lastBack = peak.back;
    // The old gun goes before the next is spawned, so two kicks never act on the one camera.
    world.destroy(*gunObject);
    frames(1);
  }
}

TEST_F(RecoilKickTest, TheGunsOwnRecoilIsTheKickAndTheStandInOnlyStandsInForNone) {
  RecoilKick& own = spawnGun(0.0f, 10.0f);
  EXPECT_EQ(own.shotKick(), 10.0f);
  EXPECT_EQ(own.check(), "");
  own.recoil = 3.0f;
  EXPECT_NE(own.check().find("has its own (10)"), std::string::npos) << own.check();
  gun->recoil = 0.0f;
  EXPECT_EQ(own.shotKick(), 3.0f);
  EXPECT_EQ(own.check(), "");
}

TEST_F(RecoilKickTest, TheCameraLiftsByItsShareOfTheGunsClimbAndComesBack) {
  RecoilKick& kick = spawnGun(5.0f);
  kick.camera = 0.2f;
  const glm::quat cameraRest = camera->localRotation();
  const glm::vec3 cameraAt = camera->localPosition();
  gun->fire();
  float highest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    world.step(kFrame);
    const float cameraLift = liftDegrees(camera->localRotation(), cameraRest, -1.0f);
    // Compared on every frame, not just at the peak: a gun lifted 5 degrees means a camera lifted
    // 1.
    EXPECT_NEAR(cameraLift, 0.2f * gunLift(), 1e-3f) << "frame " << i;
    highest = std::max(highest, cameraLift);
  }
  // Keeps the comparison above from passing on a camera and a gun that never moved.
  EXPECT_GT(highest, 0.2f);
  EXPECT_NEAR(std::abs(glm::dot(camera->localRotation(), cameraRest)), 1.0f, 1e-6f);
  EXPECT_EQ(camera->localPosition(), cameraAt);
}

TEST_F(RecoilKickTest, WhatElseMovesTheGunMeanwhileKeepsItsSay) {
  spawnGun(6.0f);
  gun->fire();
  frames(3);
  // Mid-kick the gun is carried a unit aside and turned; the kick rides on it.
  const glm::quat turn = eulerDegrees({0.0f, 30.0f, 0.0f});
  gunObject->setLocalPosition(gunObject->localPosition() + glm::vec3(1.0f, 0.0f, 0.0f));
  // The turn is applied on the left, in the parent's axes, so the expected end is `turn *
  // restRotation`. A kick that wrote back a remembered pose would lose both the turn and the
  // shift.
  gunObject->setLocalRotation(turn * gunObject->localRotation());
  frames(100);
  EXPECT_LT(glm::length(gunObject->localPosition() - (restPosition + glm::vec3(1, 0, 0))), 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(gunObject->localRotation(), turn * restRotation)), 1.0f, 1e-6f);
}

TEST_F(RecoilKickTest, PuttingTheGunAwayMidKickLeavesGunAndCameraAtRest) {
  spawnGun(8.0f);
  const glm::quat cameraRest = camera->localRotation();
  gun->fire();
  frames(4);
  ASSERT_GT(gunLift(), 0.5f);
  gunObject->setActive(false);
  // No frame runs between `setActive(false)` and these checks, so switching off must itself take
  // the kick back out of both poses.
  EXPECT_LT(glm::length(gunObject->localPosition() - restPosition), 1e-6f);
  EXPECT_NEAR(std::abs(glm::dot(gunObject->localRotation(), restRotation)), 1.0f, 1e-6f);
  EXPECT_NEAR(std::abs(glm::dot(camera->localRotation(), cameraRest)), 1.0f, 1e-6f);
}

TEST_F(RecoilKickTest, EachShotSendsOnePulseScaledByItsKickUnlessVibrationIsOff) {
  RecoilKick& kick = spawnGun(5.0f);
  kick.pulse = 0.1f;
  kick.pulseLength = 0.04f;
  for (int shot = 0; shot < 3; ++shot) {
    gun->fire();
    // The fire clip takes 0.22 / 1.1 = 0.2 s, or 20 frames; 25 leave a margin.
    frames(25);  // past the fire motion, so the next shot is taken
  }
  EXPECT_EQ(gun->shots(), 3u);
  EXPECT_EQ(felt.pulses(), 3u);
  // 0.1 per unit of kick times a kick of 5.
  EXPECT_FLOAT_EQ(felt.lastStrength(), 0.5f);
  EXPECT_FLOAT_EQ(felt.lastSeconds(), 0.04f);

  prefs.setInt(kVibrationOffKey, 1);
  gun->fire();
  frames(25);
  EXPECT_EQ(gun->shots(), 4u);
  EXPECT_EQ(felt.pulses(), 3u) << "off by the setting";
}

}  // namespace
}  // namespace gunsim
