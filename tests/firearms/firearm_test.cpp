/*
 * Drives the shared firing and reload cycle through a minimal gun and checks its timing frame by
 * frame. Tests call an operation, step the world at 100 frames a second and read the gun's fields,
 * clips, sounds and casings. A playing clip blocks both a shot and a new reload, while a reload
 * already begun runs on timers that do not depend on its clip. A wait started between frames
 * begins counting on the next frame, so 0.5 s is over on the 51st.
 */
#include "firearms/firearm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "firearms/generic_record.h"
#include "tests/firearms/gun_rig.h"

namespace gunsim {
namespace {

using testing::buildGun;
using testing::kFrame;

/// The cycle with no control around it: the plain form of reload, nothing
/// saved, nothing run on activation. Tests call its operations directly.
class PlainGun final : public Firearm {
 public:
  static constexpr const char* kKind = "PlainGun";
  static void describe(Describe<PlainGun>& d) {
    describeGenericRecord(d, Magazine::with);
    describeCycle(d);
  }
};

class FirearmTest : public testing::GunRigTest {
 protected:
  PlainGun& spawnGun() {
    Object& o = world.spawn(buildGun<PlainGun>(world, assets, "Gun"));
    return *o.get<PlainGun>();
  }
};

TEST_F(FirearmTest, ReloadMovesRoundsAtTheHalfwayPointByTheClampTable) {
  struct Case {
    int clip, old, reserve, loaded, left;
  };
  // Rounds still in the magazine are not credited: 7 of 20 with 200 in reserve loads 20 and takes
  // 20 from the reserve, not 13. A reserve smaller than a clip is used up whole, so 10 gives 10
  // and leaves 0. An old count of -1 loads 21 in both of its rows, even with nothing in reserve.
  const std::vector<Case> table = {
      {20, 0, 200, 20, 180}, {20, 0, 25, 20, 5}, {20, 0, 5, 5, 0},       {20, 0, 0, 0, 0},
      {20, 7, 200, 20, 180}, {20, 7, 10, 10, 0}, {20, -1, 200, 21, 180}, {20, -1, 0, 21, 0},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(::testing::Message() << "C " << c.clip << " old " << c.old << " A " << c.reserve);
    // Each row gets its own store and world, so no rounds or timers carry over.
    MemoryPrefs store;
    World w{kinds, store};
    PlainGun& gun = *w.spawn(buildGun<PlainGun>(w, assets, "Gun")).get<PlainGun>();
    // Set after the spawn, which works because this kind runs nothing on activation that would
    // overwrite the counts.
    gun.clipSize = c.clip;
    gun.currentammo = c.old;
    gun.ammo = c.reserve;

    gun.reload();
    EXPECT_TRUE(gun.isreloading);
    EXPECT_FALSE(gun.canaim);
    // The reload clip lasts 1 s. The rounds move on frame 51 and the second half ends on frame
    // 101.
    for (int i = 0; i < 50; ++i) w.step(kFrame);
    EXPECT_EQ(gun.currentammo, c.old) << "the rounds move in at 0.5 s, not before";
    EXPECT_FALSE(gun.clipShell->activeSelf()) << "the magazine is out for the first half";
    w.step(kFrame);
    EXPECT_EQ(gun.currentammo, c.loaded);
    EXPECT_EQ(gun.ammo, c.left);
    EXPECT_TRUE(gun.clipShell->activeSelf()) << "the magazine comes back as the rounds move in";
    EXPECT_TRUE(gun.isreloading);
    for (int i = 0; i < 50; ++i) w.step(kFrame);
    EXPECT_FALSE(gun.isreloading);
    EXPECT_TRUE(gun.canaim);
  }
}

TEST_F(FirearmTest, FireWhileAnyClipPlaysChangesNothing) {
  PlainGun& gun = spawnGun();
  for (const AnimClip* clip : {&assets.ready, &assets.fire, &assets.reload, &assets.hide}) {
    SCOPED_TRACE(clip->name);
    gun.myanimation->play(clip->name);
    gun.fire();
    EXPECT_EQ(gun.currentammo, 20);
    EXPECT_FALSE(gun.fireAudioSource->isPlaying());
    EXPECT_FALSE(gun.muzzle->activeSelf());
    // Neither the flash nor the casing may have been put on a timer, which would otherwise act
    // some frames later.
    EXPECT_EQ(gun.runningSequences(), 0u);
    frames(2);
    EXPECT_EQ(casings(), 0);
    gun.myanimation->stop();
  }
}

TEST_F(FirearmTest, ReloadIsRefusedWhileAClipPlaysWhenItMayNotOrWhileOneRuns) {
  PlainGun& gun = spawnGun();
  gun.currentammo = 0;
  gun.myanimation->play(assets.hide.name);
  gun.reload();
  EXPECT_FALSE(gun.isreloading);
  gun.myanimation->stop();

  gun.canreload = false;
  gun.reload();
  EXPECT_FALSE(gun.isreloading);
  gun.canreload = true;

  gun.reload();
  EXPECT_TRUE(gun.isreloading);
  // With the clip and the sound stopped, only `isreloading` is left to refuse the second call, and
  // a sound starting again would give it away.
  gun.myanimation->stop();
  gun.myAudioSource->stop();
  gun.reload();
  EXPECT_FALSE(gun.myAudioSource->isPlaying()) << "a second reload begins nothing";
  // Frame 51 is where the rounds move: one reload leaves 200 - 20 = 180, a second one would have
  // taken more.
  frames(51);
  EXPECT_EQ(gun.ammo, 180) << "only one reload paid for its rounds";
}

TEST_F(FirearmTest, AShotFlashesSoundsMovesTakesARoundAndAsksForAReloadWhenEmpty) {
  PlainGun& gun = spawnGun();
  gun.currentammo = 1;
  gun.fire();
  EXPECT_EQ(gun.currentammo, 0);
  EXPECT_TRUE(gun.muzzle->activeSelf());
  EXPECT_TRUE(gun.fireAudioSource->isPlaying());
  EXPECT_EQ(gun.fireAudioSource->clip, &assets.shot);
  EXPECT_EQ(gun.myanimation->current(), &assets.fire);
  EXPECT_FLOAT_EQ(gun.myanimation->speed(assets.fire.name), 1.1f);
  EXPECT_FALSE(gun.isreloading) << "the reload it asks for is refused by its own shot motion";
  EXPECT_EQ(gun.muzzlesmoke->get<ParticleEmitter>()->particles().size(), 1u);
}

TEST_F(FirearmTest, TheShotPitchLiesBetween09And10) {
  PlainGun& gun = spawnGun();
  // A clip of no length is over by the next frame, so one frame between shots is enough.
  assets.fire.length = 0.0f;
  gun.currentammo = 1000;
  for (int shot = 0; shot < 200; ++shot) {
    gun.fire();
    EXPECT_GE(gun.fireAudioSource->pitch, 0.9f);
    EXPECT_LE(gun.fireAudioSource->pitch, 1.0f);
    frames(1);
  }
  // 1000 less 200 shows that every shot was taken, so each pitch checked above belongs to a new
  // shot.
  EXPECT_EQ(gun.currentammo, 800);
}

TEST_F(FirearmTest, ASecondShotWithin005SecondsHasItsFlashHiddenByTheFirst) {
  PlainGun& gun = spawnGun();
  assets.fire.length = 0.011f;  // 0.01 s at speed 1.1: over after one frame
  gun.fire();
  frames(2);
  gun.fire();
  EXPECT_EQ(gun.currentammo, 18);
  // Five frames after the first shot the flash is still on, and the sixth turns it off. The second
  // shot came two frames later, so its own timer would end on the eighth.
  frames(3);
  EXPECT_TRUE(gun.muzzle->activeSelf()) << "0.04 s after the first shot";
  frames(1);
  EXPECT_FALSE(gun.muzzle->activeSelf()) << "the first flash ends 0.05 s after the first shot";
  frames(2);
  EXPECT_FALSE(gun.muzzle->activeSelf());
}

TEST_F(FirearmTest, TheCasingIsPushedAndSpunInItsOwnAxesOneFrameAfterItAppears) {
  PlainGun& gun = spawnGun();
  // The ejector and the gun are turned about different axes, so a push given in world axes, or in
  // the gun's, would miss the expected force.
  const glm::quat ejector = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  gun.shellPos->setLocalRotation(ejector);
  gun.object().setLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
  gun.shellejectdelay = 0.1f;
  gun.fire();
  frames(10);
  EXPECT_EQ(casings(), 0) << "not before shellejectdelay";
  frames(1);
  ASSERT_EQ(casings(), 1);
  Object& casing = *world.findNamed("Casing");
  auto& body = *casing.get<RigidBody>();
  EXPECT_EQ(body.pendingForce(), glm::vec3(0.0f)) << "the push waits one frame";
  EXPECT_NEAR(glm::length(casing.position() - gun.shellPos->position()), 0.0f, 1e-5f);

  // Read before the step, because the frame that pushes the casing also turns it. The push uses
  // the earlier rotation: under the ejector's 90 degrees alone, (60, 70, 0) would become (-70, 60,
  // 0).
  const glm::quat turnedAs = casing.rotation();
  frames(1);
  const glm::vec3 force = turnedAs * glm::vec3(60, 70, 0);
  const glm::vec3 torque = turnedAs * glm::vec3(500, 20, 800);
  EXPECT_NEAR(glm::length(body.pendingForce() - force), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(body.pendingTorque() - torque), 0.0f, 1e-3f);
  // Then turned to the gun's own rotation and a yaw of at most 90 degrees.
  const glm::quat yaw = glm::inverse(gun.object().localRotation()) * casing.rotation();
  const glm::vec3 up = yaw * glm::vec3(0, 1, 0);
  EXPECT_NEAR(up.y, 1.0f, 1e-4f);
  EXPECT_GE((yaw * glm::vec3(0, 0, 1)).z, -1e-4f);
}

TEST_F(FirearmTest, OnstartDuringAReloadStopsItsSoundAndMotionAndTheReloadEndsOnSchedule) {
  PlainGun& gun = spawnGun();
  gun.currentammo = 0;
  gun.reload();
  frames(10);
  gun.onstart();
  EXPECT_FALSE(gun.myAudioSource->isPlaying());
  EXPECT_FALSE(gun.myanimation->isPlaying());
  EXPECT_EQ(gun.myAudioSource->clip, &assets.reloading) << "no ready sound";
  EXPECT_TRUE(gun.isreloading);
  // 10 frames before `onstart` and 41 after make 51, the usual halfway point, so the interruption
  // shifted nothing.
  frames(41);
  EXPECT_EQ(gun.currentammo, 20);
  frames(50);
  EXPECT_FALSE(gun.isreloading);
}

TEST_F(FirearmTest, ReadyStepShowsTheMagazinePlaysReadyAndLetsTheGunFire) {
  PlainGun& gun = spawnGun();
  // Each of these starts opposite to what the ready step must leave behind.
  gun.clipShell->setActive(false);
  gun.canfire = false;
  gun.canaim = false;
  gun.onstart();
  EXPECT_TRUE(gun.clipShell->activeSelf());
  EXPECT_EQ(gun.myAudioSource->clip, &assets.readying);
  EXPECT_TRUE(gun.myAudioSource->isPlaying());
  EXPECT_EQ(gun.myanimation->current(), &assets.ready);
  EXPECT_TRUE(gun.canfire);
  EXPECT_TRUE(gun.canaim);
}

TEST_F(FirearmTest, MessagesByNameReachRetractNormalAndPickAmmo) {
  PlainGun& gun = spawnGun();
  // Starting from 180 tells replacing from adding, which would give 185.
  gun.ammo = 180;
  world.sendUpward(gun.object(), "pickAmmo", 5);
  EXPECT_EQ(gun.ammo, 5) << "the reserve is replaced, not added to";
  world.sendUpward(gun.object(), "doRetract");
  EXPECT_EQ(gun.myanimation->current(), &assets.hide);
  // Sent while the hide clip is still playing: unlike a shot, the return to ready does not wait
  // for it.
  world.sendUpward(gun.object(), "doNormal");
  EXPECT_EQ(gun.myanimation->current(), &assets.ready);
}

TEST_F(FirearmTest, RetractDuringAReloadLeavesTheTimedReloadRunning) {
  PlainGun& gun = spawnGun();
  gun.currentammo = 0;
  gun.reload();
  frames(10);
  gun.doRetract();
  EXPECT_EQ(gun.myanimation->current(), &assets.hide);
  // Again frame 51 in all, though the reload clip has been replaced by the hide clip.
  frames(41);
  EXPECT_EQ(gun.currentammo, 20);
  EXPECT_TRUE(gun.clipShell->activeSelf());
}

TEST_F(FirearmTest, CheckRefusesWhatTheCycleWouldTripOverLater) {
  // The rows hold this clip by reference, so it has to outlive the loop that runs them.
  const AnimClip stray{"stray", 0.5f, {}};
  const struct {
    std::function<void(PlainGun&)> spoil;
    std::string reason;
  } rows[] = {
      {[](PlainGun&) {}, ""},
      {[](PlainGun& g) { g.reloadSound = nullptr; }, "'reloadSound' is required"},
      // A clip the player cannot play never ends: the gun would fire every frame.
      {[&stray](PlainGun& g) { g.fireAnim = &stray; },
       "'fireAnim' names the clip 'stray', which the AnimationPlayer does not hold"},
      {[](PlainGun& g) { g.muzzlesmoke = g.muzzle.get(); },
       "'muzzlesmoke' names an object without a ParticleEmitter"},
  };
  for (const auto& row : rows) {
    // A fresh gun per row keeps one row's damage out of the next. The first row spoils nothing and
    // shows that the rig itself passes.
    PlainGun& gun = spawnGun();
    row.spoil(gun);
    EXPECT_EQ(gun.check(), row.reason);
  }
}

}  // namespace
}  // namespace gunsim
