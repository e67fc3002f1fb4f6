/*
 * Exercises two forms of a gun that fires projectiles: the range form, shot by direct calls or a
 * touch on its trigger, which keeps its loaded count in the preferences, and the gallery form,
 * shot by scheduled calls and held input. rangeGun() and showcaseGun() give both the same barrel
 * point; the tests then step frames and compare rounds, slugs and casings. A frame stands for 0.01
 * s, so many frame counts are chosen to end just before or just after an event is due.
 */
#include "firearms/slugger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "firearms/slugger_gp.h"
#include "firearms/slugger_gs.h"
#include "tests/firearms/gun_rig.h"

namespace gunsim {
namespace {

using testing::buildGun;
using testing::kFrame;
using testing::kGunAt;
using testing::kTriggerOffset;
using testing::pixelOf;

constexpr int kGunNum = 6;

/// A projectile with no behaviour of its own: the tests only count clones.
class SlugTemplate final : public Template {
 public:
  const std::string& name() const override { return name_; }
  // The template's own pose is the origin, unturned, so a slug that kept it instead of taking the
  // barrel point's would fail the check in slugs().
  glm::vec3 position() const override { return {}; }
  glm::quat rotation() const override { return {1, 0, 0, 0}; }
  std::unique_ptr<Object> build(World& world) const override { return world.make("Slug"); }

 private:
  std::string name_ = "slug";
};

class SluggerTest : public testing::GunRigTest {
 protected:
  SluggerTest() {
    world.log().setEcho(false);
    testing::spawnCamera(world);
    assets.fire.length = 0.33f;  // a 0.3 s shot motion
  }

  /// Points the gun's barrel point somewhere off its origin and turned.
  template <class Gun>
  void arm(Gun& gun) {
    gun.projectile = &slug;
    gun.projectilePos = &gun.object().addChild(world.make("Bore"));
    gun.projectilePos->setLocalPosition({0.0f, 0.05f, 0.6f});
    gun.projectilePos->setLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    gun.shellejectdelay = 0.05f;
  }

  sluggerGP& rangeGun(int saved, int reserve = 200) {
    // The saved count and the gun's number must both be in place before spawn(), since the gun
    // takes its loaded count from the preferences on becoming active.
    prefs.setInt(gunBulletsKey(kGunNum), saved);
    auto built = buildGun<sluggerGP>(world, assets, "Slugger");
    auto& gun = *built->get<sluggerGP>();
    gun.GunNum = kGunNum;
    gun.ammo = reserve;
    arm(gun);
    world.spawn(std::move(built));
    return gun;
  }

  sluggerGS& showcaseGun(std::function<void(sluggerGS&)> tune = {}) {
    showcase =
        std::make_unique<testing::ShowcaseTemplate<sluggerGS>>(assets, [this, tune](sluggerGS& g) {
          arm(g);
          if (tune) tune(g);
        });
    return *world.clone(*showcase, showcase->position(), showcase->rotation()).get<sluggerGS>();
  }

  /// Slugs in the scene, each checked to stand at the barrel point.
  int slugs(const Firearm& gun) const {
    // Compares with the barrel point's present pose, so the gun must not have moved since the
    // shots being counted.
    const Object& bore = *gun.object().child("Bore");
    int n = 0;
    for (Object* o : world.topLevel()) {
      if (o->name() != "Slug") continue;
      EXPECT_LT(glm::length(o->position() - bore.position()), 1e-5f);
      EXPECT_GT(glm::dot(o->rotation(), bore.rotation()), 0.99999f);
      ++n;
    }
    return n;
  }

  void touchTrigger() { world.input().pointerDown(pixelOf(world, kGunAt + kTriggerOffset)); }
  void letGo() { world.input().pointerUp(); }
  void pressK() {
    world.input().keyDown(kReloadKey);
    world.input().keyUp(kReloadKey);
  }

  SlugTemplate slug;
  std::unique_ptr<Template> showcase;
};

TEST_F(SluggerTest, EachAcceptedShotLeavesASlugAtOnceAndACasingLaterARefusedOneNeither) {
  sluggerGP& gun = rangeGun(5);
  frames(31);  // the ready motion
  EXPECT_EQ(slugs(gun), 0);

  gun.fire();
  EXPECT_EQ(slugs(gun), 1) << "at once, inside the shot";
  EXPECT_EQ(casings(), 0);
  gun.fire();  // the shot motion plays: refused
  // The shot came between frames, at a time T, and the next frame runs at T itself: four frames
  // reach T + 0.03 s, and the two after them reach T + 0.05 s, when the casing is due.
  frames(4);
  EXPECT_EQ(slugs(gun), 1);
  EXPECT_EQ(casings(), 0);
  frames(2);
  EXPECT_EQ(casings(), 1) << "after shellejectdelay";
  EXPECT_EQ(gun.currentammo, 4);
  EXPECT_EQ(prefs.getInt(gunBulletsKey(kGunNum)), 4);

  frames(30);
  touchTrigger();
  frames(1);
  letGo();
  EXPECT_EQ(slugs(gun), 2);
  EXPECT_EQ(gun.currentammo, 3);
}

TEST_F(SluggerTest, BecomingActiveNeitherFiresNorReloads) {
  struct Case {
    int saved;
  };
  for (const Case c : {Case{5}, Case{0}}) {
    SCOPED_TRACE(c.saved);
    sluggerGP& gun = rangeGun(c.saved);
    EXPECT_FALSE(gun.isreloading);
    EXPECT_EQ(gun.currentammo, c.saved);
    // Too few frames run in this test for the ready motion to end, so the empty gun has no reload
    // due from its frame tick, and one seen here would come from activation.
    frames(1);
    gun.object().setActive(false);
    frames(1);
    gun.object().setActive(true);
    EXPECT_FALSE(gun.isreloading) << "not on a second activation either";
    EXPECT_EQ(slugs(gun), 0);
    EXPECT_EQ(gun.currentammo, c.saved);
    world.destroy(gun.object());
  }
}

TEST_F(SluggerTest, AnEmptyClipReloadsFromTheFrameTickOnceTheReadyMotionEnds) {
  sluggerGP& gun = rangeGun(0);
  frames(30);
  EXPECT_FALSE(gun.isreloading) << "refused while the ready motion plays";
  frames(2);
  EXPECT_TRUE(gun.isreloading);
  frames(50);
  EXPECT_EQ(gun.currentammo, 20);
  EXPECT_EQ(gun.ammo, 180);
}

TEST_F(SluggerTest, TotallyEmptyItClicksOnAHeldFrameAndMayReloadAgainOnAFrameWithout) {
  sluggerGP& gun = rangeGun(0, 0);
  frames(40);
  // Held, not held and held again shows that canreload follows the current frame and does not stay
  // where the first click put it. The ten frames after each case let the click end, since a click
  // still sounding keeps the next from starting.
  struct Case {
    bool held;
    bool clicks;
    bool canreload;
  };
  // Each case runs after the click before it has died away.
  for (const Case c :
       {Case{true, true, false}, Case{false, false, true}, Case{true, true, false}}) {
    SCOPED_TRACE(c.held);
    if (c.held) world.input().pointerDown({1.0f, 1.0f});
    frames(1);
    EXPECT_EQ(gun.myAudioSource->isPlaying(), c.clicks);
    EXPECT_EQ(gun.canreload, c.canreload);
    EXPECT_FALSE(gun.canfire);
    letGo();
    frames(10);
  }
  world.input().pointerDown({1.0f, 1.0f});
  frames(2);
  EXPECT_TRUE(gun.canreload) << "the click still sounds: no click, so it may reload";
  EXPECT_FALSE(gun.isreloading) << "with no reserve the tick still asks for none";
}

TEST_F(SluggerTest, KOnTheFrameTheClipRunsEmptyRefillsBeforeAnyReloadIsAskedFor) {
  sluggerGP& gun = rangeGun(1);
  frames(31);
  gun.fire();
  ASSERT_EQ(gun.currentammo, 0);
  frames(30);  // the shot motion has ended: the next tick would reload
  // K fills the clip without payment: 0 becomes 20 while the reserve stays at 200, and the new
  // count is saved at once.
  pressK();
  frames(1);
  EXPECT_EQ(gun.currentammo, 20);
  EXPECT_FALSE(gun.isreloading);
  EXPECT_EQ(gun.ammo, 200);
  EXPECT_EQ(prefs.getInt(gunBulletsKey(kGunNum)), 20);
}

TEST_F(SluggerTest, TheGalleryLoadsTenCallsEveryThreeTenthsAndIgnoresK) {
  assets.fire.length = 0.22f;  // a 0.2 s shot motion: every call shoots
  sluggerGS& gun = showcaseGun([](sluggerGS& g) { g.clipSize = 30; });
  EXPECT_EQ(gun.currentammo, 10);
  EXPECT_FALSE(gun.isreloading) << "no reload on activation";
  frames(1);
  EXPECT_EQ(gun.clipSize, 10);
  // With the frame before, these run from 0 to 0.99 s; the next frame, at 1 s, is the first to
  // shoot.
  frames(99);
  EXPECT_EQ(gun.currentammo, 10);
  frames(1);  // 1 s
  EXPECT_EQ(gun.currentammo, 9);
  EXPECT_EQ(slugs(gun), 1);
  frames(30);
  EXPECT_EQ(gun.currentammo, 8) << "the next call, 0.3 s later";
  pressK();
  frames(2);
  EXPECT_EQ(gun.currentammo, 8);
  EXPECT_EQ(gun.pendingCalls("fire"), 1);
}

TEST_F(SluggerTest, TheGalleryNeverRefillsAfter210ShotsItKeepsShootingBelowZero) {
  sluggerGS& gun = showcaseGun();
  int shots = 0;
  int reloads = 0;
  bool wasReloading = false;
  for (int i = 0; i < 100 * 200; ++i) {
    const int before = gun.currentammo;
    world.step(kFrame);
    shots += gun.currentammo == before - 1 ? 1 : 0;
    reloads += gun.isreloading && !wasReloading ? 1 : 0;
    wasReloading = gun.isreloading;
  }
  // Ten rounds loaded and 200 in reserve make 210, and 200 / 10 gives the 20 reloads. A reload
  // only moves rounds from the reserve to the clip, so the loaded count ends at 210 less the
  // shots: 240 shots would leave -30.
  EXPECT_EQ(reloads, 20);
  EXPECT_EQ(gun.ammo, 0);
  EXPECT_GT(shots, 230);
  EXPECT_EQ(gun.currentammo, 210 - shots);
  EXPECT_LT(gun.currentammo, 0);
  EXPECT_FALSE(gun.canfire);
}

TEST_F(SluggerTest, AFireInputHeldAnywhereFiresTheGalleryGunAndAddsAChain) {
  sluggerGS& gun = showcaseGun();
  frames(41);  // the ready motion has ended, the first call not yet come
  world.input().pointerDown({3.0f, 3.0f});
  frames(1);
  letGo();
  EXPECT_EQ(gun.currentammo, 9);
  // One call is the chain waiting since activation; the other was armed by the shot from the held
  // input.
  EXPECT_EQ(gun.pendingCalls("fire"), 2);
}

}  // namespace
}  // namespace gunsim
