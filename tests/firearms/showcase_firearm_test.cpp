/*
 * Steps showcase guns frame by frame on the world's own clock and checks when they shoot, reload,
 * refill and stop. A test gets its gun from show(), which clones it and notes the time; runUntil()
 * then steps frames while a callback samples the gun after each one. In the timing tests the shots
 * come from the gun's own scheduled "fire" calls, so the expected times are exact. Clip lengths
 * are set before show(), because that is when the gun is built.
 */
#include "firearms/showcase_firearm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "firearms/ak47_gs.h"
#include "firearms/generic_shooter_gs.h"
#include "firearms/m4a1_gs.h"
#include "flow/names.h"
#include "tests/firearms/gun_rig.h"

namespace gunsim {
namespace {

using testing::kFrame;
using testing::ShowcaseTemplate;

class ShowcaseTest : public testing::GunRigTest {
 protected:
  /// The gallery's clips run longer than the range's: a 0.3 s shot motion at
  /// the default speed 1.1 and a 1.2 s reload.
  ShowcaseTest() {
    world.log().setEcho(false);
    assets.fire.length = 0.33f;
    assets.reload.length = 1.2f;
    assets.ready.length = 0.4f;
    assets.reloading.length = 1.0f;
  }

  /// Clones a showcase gun as the gallery does, before the first frame at 0 s.
  template <class Gun>
  Gun& show(std::function<void(Gun&)> tune = {}) {
    // Held by pointer in the fixture, so a template outlives this call and stays in place when the
    // vector grows.
    templates.push_back(std::make_unique<ShowcaseTemplate<Gun>>(assets, std::move(tune)));
    const Template& t = *templates.back();
    // Taken before the clone, because the gun already becomes active inside clone() and its delays
    // count from there.
    shownAt = world.now();
    return *world.clone(t, t.position(), t.rotation()).template get<Gun>();
  }

  /// Runs frames until `until` seconds after the last clone was shown,
  /// calling `watch` after each with the time that frame ran at (from then).
  void runUntil(double until, const std::function<void(Micros)>& watch = {}) {
    // The bound is exclusive and counts from the last show(), not from this call: runUntil(0.65)
    // after one 0.01 s frame runs the frames from 0.01 to 0.64 s. A time already passed runs none.
    while (world.now() - shownAt < toMicros(until)) {
      const Micros at = world.now() - shownAt;
      world.step(kFrame);
      if (watch) watch(at);
    }
  }

  /// Times at which a shot took a round, up to `until` seconds after showing.
  std::vector<Micros> shotTimes(Firearm& gun, double until) {
    std::vector<Micros> shots;
    // A shot shows as a drop in the loaded count between two frames. `before` must also follow a
    // reload upwards, or the shots after it would be missed.
    std::int32_t before = gun.currentammo;
    runUntil(until, [&](Micros at) {
      if (gun.currentammo < before) shots.push_back(at);
      before = gun.currentammo;
    });
    return shots;
  }

  void pressK() {
    world.input().keyDown(kReloadKey);
    world.input().keyUp(kReloadKey);
    world.step(kFrame);
    world.step(kFrame);
  }

  std::vector<std::unique_ptr<Template>> templates;
  Micros shownAt = 0;
};

std::vector<Micros> seconds(std::initializer_list<double> list) {
  std::vector<Micros> out;
  for (double s : list) out.push_back(toMicros(s));
  return out;
}

TEST_F(ShowcaseTest, FirstShotComesAtOneSecondThenOnTheFirstCallAfterEachShotMotion) {
  struct Case {
    float fireClip;  // seconds at speed 1.1
    std::vector<Micros> shots;
  };
  // Calls come at 1.0, 1.5, 2.0 s and so on, and one that lands while the shot motion plays is
  // refused. With 0.77 / 1.1 = 0.7 s the shot at 1.0 blocks the call at 1.5, and the one at 2.0
  // shoots; with 1.2 s the calls at 1.5 and 2.0 are both lost.
  const Case cases[] = {
      {0.33f, seconds({1.0, 1.5, 2.0, 2.5, 3.0})},  // 0.3 s motion: every call shoots
      {0.77f, seconds({1.0, 2.0, 3.0, 4.0, 5.0})},  // 0.7 s: every other call
      {1.32f, seconds({1.0, 2.5, 4.0, 5.5})},       // 1.2 s: every third call
  };
  for (const Case& c : cases) {
    assets.fire.length = c.fireClip;
    auto& gun = show<genericShooterGS>([](genericShooterGS& g) { g.firespeed = 0.5f; });
    // Half an interval past the last expected shot, so that shot is caught and the next call stays
    // outside.
    const double until = toSeconds(c.shots.back()) + 0.25;
    EXPECT_EQ(shotTimes(gun, until), c.shots) << "fire clip " << c.fireClip;
    world.destroy(gun.object());
  }
}

// The clip is already full when this reload starts, yet a whole clip is paid for: the loaded count
// stays at 20 while the reserve goes from 200 to 180.
TEST_F(ShowcaseTest, TheActivationReloadRunsSilentlyAndPaysFromTheReserve) {
  auto& gun = show<genericShooterGS>([](genericShooterGS& g) { g.firespeed = 0.5f; });
  EXPECT_TRUE(gun.isreloading);
  EXPECT_EQ(gun.currentammo, 20);
  EXPECT_FALSE(gun.clipShell->activeSelf());
  world.step(kFrame);
  EXPECT_EQ(gun.clipSize, 20);
  EXPECT_FALSE(gun.myanimation->isPlaying()) << "the ready step stops the reload motion";
  EXPECT_FALSE(gun.myAudioSource->isPlaying()) << "and its sound, and plays no ready sound";
  runUntil(0.65);  // halfway through the 1.2 s reload
  EXPECT_EQ(gun.currentammo, 20);
  EXPECT_EQ(gun.ammo, 180);
  EXPECT_TRUE(gun.clipShell->activeSelf());
  runUntil(1.25);
  EXPECT_FALSE(gun.isreloading);
}

TEST_F(ShowcaseTest, TheTenthReloadSpendsTheReserveAndTheNextCallRefillsIt) {
  auto& gun = show<genericShooterGS>([](genericShooterGS& g) { g.firespeed = 0.5f; });
  // The activation reload is already running here, so it is counted by hand and `wasReloading`
  // starts true; only later changes from false to true add to it. A reserve of 200 in clips of 20
  // makes ten.
  int reloads = 1;  // the activation's
  bool wasReloading = gun.isreloading;
  Micros spentAt = -1;
  Micros refilledAt = -1;
  runUntil(300.0, [&](Micros at) {
    if (gun.isreloading && !wasReloading) ++reloads;
    wasReloading = gun.isreloading;
    if (gun.ammo == 0 && spentAt < 0) {
      spentAt = at;
      EXPECT_EQ(reloads, 10);
      EXPECT_EQ(gun.currentammo, 20);
    }
    if (gun.ammo == 2000 && refilledAt < 0) {
      refilledAt = at;
      EXPECT_EQ(reloads, 10) << "the refill came before the clip ran dry again";
    }
    EXPECT_GE(gun.ammo, 0);
  });
  // Both times start at -1 for "not seen", so these two checks also fail if either event never
  // happened.
  ASSERT_GE(spentAt, 0);
  ASSERT_GE(refilledAt, spentAt);
  // Calls come every 0.5 s from 1 s: the refill is the first one after.
  EXPECT_EQ((refilledAt - toMicros(1.0)) % toMicros(0.5), 0);
  EXPECT_LE(refilledAt - spentAt, toMicros(0.5));
}

TEST_F(ShowcaseTest, ATemplateWithClipsOfThirtyStillDemonstratesWithTwenty) {
  auto& gun = show<genericShooterGS>([](genericShooterGS& g) {
    g.firespeed = 0.1f;
    g.clipSize = 30;
    g.currentammo = 30;
  });
  std::int32_t most = gun.currentammo;
  runUntil(30.0, [&](Micros) { most = std::max(most, gun.currentammo); });
  EXPECT_EQ(gun.clipSize, 20);
  EXPECT_EQ(most, 20);
  EXPECT_LT(gun.ammo, 200 - 3 * 20) << "several clips of 20 went through";
}

TEST_F(ShowcaseTest, EachKPressAddsAChainOfCallsUpToTheBoundOfEight) {
  auto& gun = show<genericShooterGS>([](genericShooterGS& g) { g.firespeed = 0.5f; });
  world.step(kFrame);
  EXPECT_EQ(gun.pendingCalls("fire"), 1);
  pressK();
  pressK();
  EXPECT_EQ(gun.pendingCalls("fire"), 3);
  runUntil(3.0);
  EXPECT_EQ(gun.pendingCalls("fire"), 3) << "every call arms exactly one more";
  // Three chains plus ten presses would make thirteen; the scheduler's bound per name stops the
  // count at eight.
  for (int i = 0; i < 10; ++i) pressK();
  EXPECT_EQ(gun.pendingCalls("fire"), Scheduler::kMaxPendingPerName);
}

TEST_F(ShowcaseTest, DestroyingTheCloneCancelsEveryChainKeyChainsIncluded) {
  auto& gun = show<genericShooterGS>([](genericShooterGS& g) { g.firespeed = 0.5f; });
  world.step(kFrame);
  pressK();
  pressK();
  ASSERT_EQ(gun.pendingCalls("fire"), 3);
  world.destroy(gun.object());
  EXPECT_EQ(gun.pendingCalls("fire"), 0);
  runUntil(toSeconds(world.now() - shownAt) + 2.0);
  EXPECT_EQ(world.scheduler().queued(), 0u) << "nothing of the gun is left to run";
}

TEST_F(ShowcaseTest, HidingTheGunCancelsItsCallsAndShowingItStartsOneFreshChain) {
  auto& gun = show<genericShooterGS>([](genericShooterGS& g) { g.firespeed = 0.5f; });
  world.step(kFrame);
  pressK();
  gun.object().setActive(false);
  EXPECT_EQ(gun.pendingCalls("fire"), 0);
  // Two chains were pending before the gun was hidden; the one K added does not return.
  gun.object().setActive(true);
  EXPECT_EQ(gun.pendingCalls("fire"), 1);
}

TEST_F(ShowcaseTest, AGunHiddenMidReloadComesBackAtRestAndReloadsAgain) {
  auto& gun = show<genericShooterGS>([](genericShooterGS& g) { g.firespeed = 0.5f; });
  runUntil(0.3);  // a quarter into the activation reload: magazine out
  ASSERT_FALSE(gun.clipShell->activeSelf());
  gun.object().setActive(false);
  runUntil(0.5);
  gun.object().setActive(true);
  EXPECT_TRUE(gun.clipShell->activeSelf() || gun.isreloading) << "either at rest or reloading anew";
  // Hiding does not reset the start time, so 2.5 s remain after the gun came back at 0.5 s, enough
  // for a whole 1.2 s reload.
  runUntil(3.0);
  EXPECT_FALSE(gun.isreloading);
  EXPECT_TRUE(gun.canaim);
  EXPECT_TRUE(gun.clipShell->activeSelf());
  EXPECT_FALSE(gun.muzzle->activeSelf());
}

TEST_F(ShowcaseTest, ATotallyEmptyGunStopsReloadingAndClicksWhileTheFireInputIsHeld) {
  for (bool held : {false, true}) {
    // With 5 s between calls, the one after 1 s is due at 6 s, so no scheduled call falls in the
    // single frame tested below.
    auto& gun = show<genericShooterGS>([](genericShooterGS& g) { g.firespeed = 5.0f; });
    runUntil(1.3);  // the activation reload is over; the first call is at 1 s
    gun.currentammo = 0;
    gun.ammo = 0;
    if (held) world.input().pointerDown({10, 10});
    world.step(kFrame);
    EXPECT_FALSE(gun.canfire);
    EXPECT_FALSE(gun.canreload);
    EXPECT_EQ(gun.myAudioSource->isPlaying(), held) << "held " << held;
    EXPECT_FALSE(gun.isreloading);
    world.input().pointerUp();
    world.destroy(gun.object());
  }
}

TEST(ShowcaseRecordTest, TheRiflesHaveNeitherFirespeedNorMagazineAndTheGenericShooterHasBoth) {
  Kinds kinds;
  const ComponentType& generic = kinds.add<genericShooterGS>();
  EXPECT_EQ(generic.fields.at(1).name, "firespeed") << "firespeed comes right after speed";
  EXPECT_NE(generic.field("clipShell"), nullptr);
  for (const ComponentType* rifle : {&kinds.add<AK47GS>(), &kinds.add<M4A1GS>()}) {
    for (const char* absent : {"firespeed", "clipShell", "GunNum", "hit"}) {
      EXPECT_EQ(rifle->field(absent), nullptr) << rifle->kind << " has " << absent;
    }
    EXPECT_NE(rifle->operation("fire"), nullptr);
  }
  EXPECT_EQ(generic.field("GunNum"), nullptr);
}

// Runs the same test for each rifle kind. In a typed test the fixture is a dependent base, so
// inherited members need `this->`.
template <class Rifle>
class ShowcaseRifleTest : public ShowcaseTest {};

using Rifles = ::testing::Types<AK47GS, M4A1GS>;
TYPED_TEST_SUITE(ShowcaseRifleTest, Rifles);

TYPED_TEST(ShowcaseRifleTest, CallsFireEveryTenthOfASecondAndHidesNoMagazine) {
  this->assets.fire.length = 0.055f;  // 0.05 s: every call shoots
  auto& gun = this->template show<TypeParam>();
  EXPECT_EQ(gun.clipShell, nullptr);
  // Stops between the tenth call at 1.9 s and the next at 2.0 s.
  const auto shots = this->shotTimes(gun, 1.95);
  EXPECT_EQ(shots, seconds({1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9}));
  EXPECT_EQ(gun.pendingCalls("fire"), 1);
}

}  // namespace
}  // namespace gunsim
