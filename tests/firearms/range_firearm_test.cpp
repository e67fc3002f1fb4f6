/*
 * Runs a range shooter through activation, touches, the K key, reloads and deactivation, and
 * compares its loaded rounds with the count in the preference store. The rig spawns the gun with a
 * given saved count and reserve, and the tests then step frames of 0.01 s. A reload lasts 1 s: the
 * rounds move halfway, in the 51st frame, and the gun is free again in the 101st. Shots and the K
 * key write the store and a timed reload does not, so the two counts may differ for a while.
 */
#include "firearms/range_firearm.h"

#include <gtest/gtest.h>

#include <limits>

#include "firearms/generic_shooter_gp.h"
#include "firearms/round_count.h"
#include "tests/firearms/gun_rig.h"

namespace gunsim {
namespace {

using testing::kMagazineOffset;
using testing::kTriggerOffset;

using RangeFirearmTest = testing::RangeRigTest<genericShooterGP>;

// A loaded gun plays its ready motion and stays silent, on the first activation and on later ones.
// Seven differs from the default of 20, which shows where the count came from.
TEST_F(RangeFirearmTest, BecomingActiveReadsTheSavedRoundsAndNeverFires) {
  genericShooterGP& gun = spawnGun(7);
  EXPECT_EQ(gun.currentammo, 7) << "read before the activation step, not the designer's 20";
  frames(1);
  EXPECT_EQ(gun.myanimation->current(), &assets.ready);
  EXPECT_FALSE(gun.fireAudioSource->isPlaying());
  settle();
  EXPECT_EQ(casings(), 0);

  gun.object().setActive(false);
  frames(5);
  gun.object().setActive(true);
  frames(5);
  EXPECT_EQ(gun.currentammo, 7) << "re-activating a loaded gun fires nothing either";
  EXPECT_EQ(saved(), 7);
  EXPECT_FALSE(gun.fireAudioSource->isPlaying());
  EXPECT_EQ(casings(), 0);
}

TEST_F(RangeFirearmTest, AGunNeverSavedStartsEmptyAndReloadsWithoutSavingIt) {
  // A saved count of -1 tells the rig to write no key, and the gun reads the absent key as 0.
  genericShooterGP& gun = spawnGun(-1);
  EXPECT_EQ(gun.currentammo, 0);
  EXPECT_TRUE(gun.isreloading) << "an empty clip still begins its reload on activation";
  frames(1);
  EXPECT_FALSE(gun.myAudioSource->isPlaying()) << "the ready step stopped it and stays silent";
  frames(49);
  EXPECT_EQ(gun.currentammo, 0);
  frames(1);
  EXPECT_EQ(gun.currentammo, 20);
  EXPECT_EQ(gun.ammo, 180);
  EXPECT_EQ(saved(), 0) << "a reload is saved only by the next shot";
  frames(50);
  EXPECT_FALSE(gun.isreloading);
}

// Shots fall in frames 1, 22 and 43 of the touch, 21 apart. The third empties the clip, but the
// reload has to wait for that shot's motion and begins in frame 64.
TEST_F(RangeFirearmTest, HeldOnTheTriggerItFiresEachTimeTheFireClipEnds) {
  genericShooterGP& gun = spawnGun(3);
  settle();
  press(kTriggerOffset);
  frames(1);
  EXPECT_EQ(gun.currentammo, 2);
  EXPECT_EQ(saved(), 2);
  EXPECT_EQ(gun.hit.tag, kGunTriggerTag);
  frames(20);
  EXPECT_EQ(gun.currentammo, 2) << "the 0.2 s fire clip still plays";
  frames(1);
  EXPECT_EQ(gun.currentammo, 1);
  frames(21);
  EXPECT_EQ(gun.currentammo, 0);
  EXPECT_EQ(saved(), 0);
  EXPECT_FALSE(gun.isreloading) << "refused by the shot motion";

  frames(20);
  EXPECT_FALSE(gun.isreloading) << "the fire clip is seen as ended from the next frame";
  frames(1);
  EXPECT_TRUE(gun.isreloading) << "the frame tick begins it once the fire clip has ended";
  // The magazine is hidden from the start of the reload until the rounds move, and shown again in
  // that same frame.
  EXPECT_FALSE(gun.clipShell->activeSelf());
  release();
  frames(49);
  EXPECT_EQ(gun.currentammo, 0);
  frames(1);
  EXPECT_EQ(gun.currentammo, 20);
  EXPECT_TRUE(gun.clipShell->activeSelf());
  EXPECT_EQ(saved(), 0);
}

// On this gun the magazine box reloads only an empty clip. With rounds loaded, the touch takes the
// same path as one on the trigger.
TEST_F(RangeFirearmTest, ATouchOnTheMagazineFiresWhileRoundsAreLoaded) {
  genericShooterGP& gun = spawnGun(5);
  settle();
  press(kMagazineOffset);
  frames(1);
  EXPECT_EQ(gun.hit.tag, kGunReloadTag);
  EXPECT_EQ(gun.currentammo, 4);
  EXPECT_EQ(saved(), 4);
  EXPECT_FALSE(gun.isreloading);
  gun.reload();
  EXPECT_EQ(gun.currentammo, 4) << "with the fire clip playing the range reload does nothing";
}

TEST_F(RangeFirearmTest, ATouchBesideTheGunDoesNothing) {
  genericShooterGP& gun = spawnGun(5);
  settle();
  world.input().pointerDown({5.0f, 5.0f});
  frames(3);
  EXPECT_EQ(gun.currentammo, 5);
  EXPECT_EQ(gun.hit.collider, nullptr);
}

// The reload of an empty gun with no reserve runs its full second and moves nothing. K still fills
// the clip, because it takes its rounds from clipSize and not from the reserve.
TEST_F(RangeFirearmTest, TotallyEmptyItClicksWhileHeldAndKLoadsOneFullClip) {
  genericShooterGP& gun = spawnGun(0, 0);
  frames(101);
  EXPECT_FALSE(gun.isreloading) << "the activation reload moved nothing and ended";
  press(kTriggerOffset);
  frames(1);
  EXPECT_FALSE(gun.canfire);
  EXPECT_FALSE(gun.canreload);
  EXPECT_TRUE(gun.myAudioSource->isPlaying()) << "the click";
  EXPECT_FALSE(gun.fireAudioSource->isPlaying());
  frames(10);
  EXPECT_EQ(gun.currentammo, 0);
  EXPECT_EQ(casings(), 0);
  release();

  world.input().keyDown(kReloadKey);
  frames(1);
  world.input().keyUp(kReloadKey);
  EXPECT_EQ(gun.currentammo, 20);
  EXPECT_EQ(saved(), 20);
  EXPECT_TRUE(gun.canfire);
  EXPECT_FALSE(gun.canreload) << "K leaves the reload locked";
  settle();
  press(kTriggerOffset);
  frames(1);
  EXPECT_EQ(gun.currentammo, 19);
}

// K sets 20 and runs the ready step, whose reload call finds rounds loaded and fires one, leaving
// 19. The reload under way goes on and at its halfway point works from the 0 it started with, so
// the count returns to 20 while the store keeps 19.
TEST_F(RangeFirearmTest, KDuringAReloadFiresOnceAndTheHalfwayPointStillSetsTheClip) {
  genericShooterGP& gun = spawnGun(0);
  frames(20);
  ASSERT_TRUE(gun.isreloading);
  world.input().keyDown(kReloadKey);
  frames(1);
  EXPECT_EQ(gun.currentammo, 19) << "the refilled clip fires through the range reload";
  EXPECT_EQ(saved(), 19);
  frames(30);
  EXPECT_EQ(gun.currentammo, 20) << "from the count remembered when the reload began";
  EXPECT_EQ(saved(), 19);
}

TEST_F(RangeFirearmTest, TheReadyStepAfterTheHalfwayPointOfAReloadFiresOneRound) {
  genericShooterGP& gun = spawnGun(0);
  // Between the halfway point and the end, the rounds are in but isreloading is still set, which
  // is the state this test needs.
  frames(60);
  ASSERT_TRUE(gun.isreloading);
  ASSERT_EQ(gun.currentammo, 20);
  gun.onstart();
  EXPECT_EQ(gun.currentammo, 19) << "its reload call finds rounds loaded and no clip playing";
  EXPECT_EQ(saved(), 19);
  EXPECT_EQ(gun.myanimation->current(), &assets.fire);
}

TEST_F(RangeFirearmTest, AReloadCutShortByDeactivationLeavesTheGunAbleToReload) {
  genericShooterGP& gun = spawnGun(0);
  frames(20);
  // Stops the reload in its 20th frame with the flag set and the magazine hidden. The next
  // activation must undo both before a new reload can begin.
  gun.object().setActive(false);
  EXPECT_TRUE(gun.isreloading);
  EXPECT_FALSE(gun.clipShell->activeSelf());
  frames(200);
  EXPECT_EQ(gun.currentammo, 0) << "the cut reload moved nothing";

  gun.object().setActive(true);
  EXPECT_TRUE(gun.isreloading) << "back at rest, then the empty clip begins a new reload";
  EXPECT_TRUE(gun.canreload);
  frames(51);
  EXPECT_EQ(gun.currentammo, 20);
  EXPECT_TRUE(gun.clipShell->activeSelf());
  frames(50);
  EXPECT_FALSE(gun.isreloading);
  EXPECT_TRUE(gun.canaim);
}

TEST_F(RangeFirearmTest, AFlashCutShortByDeactivationIsHiddenOnTheNextActivation) {
  genericShooterGP& gun = spawnGun(5);
  settle();
  press(kTriggerOffset);
  frames(1);
  release();
  // Cuts the flash before the step that would hide it, so the muzzle stays marked as shown until
  // the gun is active again.
  gun.object().setActive(false);
  EXPECT_TRUE(gun.muzzle->activeSelf());
  frames(10);
  gun.object().setActive(true);
  EXPECT_FALSE(gun.muzzle->activeSelf());
  EXPECT_TRUE(gun.clipShell->activeSelf());
  EXPECT_FALSE(gun.isreloading);
  EXPECT_EQ(gun.currentammo, 4);
}

TEST_F(RangeFirearmTest, ReloadbulletsSavesAFullClipAndRunsTheReadyStep) {
  genericShooterGP& gun = spawnGun(4);
  // Set apart from the default so that the 30 can come from clipSize only; the reserve of 200 is
  // not charged.
  gun.clipSize = 30;
  settle();
  gun.reloadbullets();
  EXPECT_EQ(gun.currentammo, 30);
  EXPECT_EQ(saved(), 30);
  EXPECT_EQ(gun.ammo, 200);
  EXPECT_EQ(gun.myanimation->current(), &assets.ready);
}

// One row: what the store and the reserve hold before the spawn, what both counts are afterwards,
// and whether the clamp wrote a line to the log.
struct DamagedCount {
  std::int32_t saved, reserve;
  std::int32_t loaded, left;  // after the activation reload, if any
  bool logged;
};

class DamagedCountTest : public RangeFirearmTest,
                         public ::testing::WithParamInterface<DamagedCount> {};

TEST_P(DamagedCountTest, IsClampedWithALineAndReloadsWithoutOverflow) {
  const DamagedCount& row = GetParam();
  world.log().setEcho(false);
  // Written by hand because the -1 given to spawnGun() below leaves the key alone.
  prefs.setInt(key(), row.saved);
  genericShooterGP& gun = spawnGun(-1, row.reserve);
  frames(200);
  EXPECT_EQ(gun.currentammo, row.loaded);
  EXPECT_EQ(gun.ammo, row.left);
  EXPECT_EQ(world.log().contains("rounds; counted as"), row.logged);
}

constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();

// An oversized reserve is cut to kMaxRounds before the reload takes 20 from it. The rows with 5
// and kHighest saved are loaded, so no reload runs and the clamped counts stay as they are. The
// last row lies within bounds and logs nothing.
INSTANTIATE_TEST_SUITE_P(
    SavedOrDesigned, DamagedCountTest,
    ::testing::Values(
        // Below zero the clamp's lower bound wins: the clip takes clipSize minus the old count.
        DamagedCount{kLowest, 200, 20 + kMaxRounds, 180, true},
        DamagedCount{0, kHighest, 20, kMaxRounds - 20, true},
        DamagedCount{5, kLowest, 5, -kMaxRounds, true},
        DamagedCount{kHighest, 200, kMaxRounds, 200, true}, DamagedCount{3, 200, 3, 200, false}));

}  // namespace
}  // namespace gunsim
