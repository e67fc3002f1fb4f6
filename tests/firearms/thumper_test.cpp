/*
 * Covers a launcher with two barrels whose reloads load one round at a time, at set stages.
 * layOutLauncher() builds both forms: rangeGun() spawns the touchable one with a saved count and
 * lets its ready motion pass, while LauncherTemplate supplies the gallery one, which shoots on
 * scheduled calls. The tests step 0.01 s frames and check rounds, reserve, flashes and shells
 * around the moments when something is due. The clip lengths in LauncherAssets fix those frame
 * numbers, so changing one shifts the expected values.
 */
#include "firearms/thumper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "firearms/thumper_gp.h"
#include "firearms/thumper_gs.h"
#include "tests/firearms/gun_rig.h"

namespace gunsim {
namespace {

using testing::kFrame;
using testing::kGunAt;
using testing::kMagazineOffset;
using testing::kTriggerOffset;
using testing::pixelOf;

constexpr int kGunNum = 7;

/// The launcher's clips: a 0.2 s shot motion, a 1 s full reload (stages at
/// 0.5 and 0.7 s) and a 0.6 s partial one (its stage at 0.3 s).
struct LauncherAssets : testing::GunAssets {
  LauncherAssets() { reload.length = 1.0f; }
  AnimClip reload2{"reload2", 0.6f, {}};
  Sound reloading2 = testing::sound("reloading2", 0.5f);
};

/// Lays out a launcher of kind Gun: two flashes (hidden), two smokes, the
/// shell point; with `touches` the trigger and loading-gate colliders.
template <class Gun>
std::unique_ptr<Object> layOutLauncher(World& world, const LauncherAssets& assets, bool touches) {
  auto root = world.make("Launcher");
  Gun& gun = testing::addGun<Gun>(world, *root, assets, {&assets.reload2});
  gun.reload2Sound = &assets.reloading2;
  gun.reload2Anim = &assets.reload2;
  gun.shellPos = &root->addChild(world.make("Ejector"));
  gun.shellejectdelay = 0.1f;
  // The first letter picks the side, so each pass fills one flash and one smoke slot. The smoke
  // needs its emitter: check() rejects a gun whose smoke object has none.
  for (const char* side : {"Left", "Right"}) {
    Object& flash = root->addChild(world.make(std::string("Flash") + side));
    flash.setActive(false);
    Object& smoke = root->addChild(world.make(std::string("Smoke") + side));
    smoke.add<ParticleEmitter>();
    (side[0] == 'L' ? gun.muzzleLeft : gun.muzzleRight) = &flash;
    (side[0] == 'L' ? gun.muzzlesmokeleft : gun.muzzlesmokeright) = &smoke;
  }
  if (touches) {
    // touch() aims at kGunAt plus the same offsets the colliders get, so the launcher has to stand
    // exactly there. The gallery form is placed by its clone call and gets no colliders here.
    root->setLocalPosition(kGunAt);
    Object& trigger = root->addChild(world.make("Trigger"));
    trigger.setTag(std::string(kGunTriggerTag));
    trigger.setLocalPosition(kTriggerOffset);
    trigger.add<BoxCollider>().size = glm::vec3(0.1f);
    Object& gate = root->addChild(world.make("Gate"));
    gate.setTag(std::string(kGunReloadTag));
    gate.setLocalPosition(kMagazineOffset);
    gate.add<BoxCollider>().size = glm::vec3(0.1f);
  }
  return root;
}

class LauncherTemplate final : public Template {
 public:
  explicit LauncherTemplate(const LauncherAssets& assets) : assets_(assets) {}
  const std::string& name() const override { return name_; }
  glm::vec3 position() const override { return {0, 1, -2}; }
  glm::quat rotation() const override { return {1, 0, 0, 0}; }
  std::unique_ptr<Object> build(World& world) const override {
    return layOutLauncher<ThumperGS>(world, assets_, false);
  }

 private:
  std::string name_ = "launcher";
  // Held by reference, so the assets must outlive the template.
  const LauncherAssets& assets_;
};

class ThumperTest : public ::testing::Test {
 protected:
  ThumperTest() {
    world.log().setEcho(false);
    testing::spawnCamera(world);
  }

  ThumperGP& rangeGun(int saved, int reserve = 200) {
    prefs.setInt(gunBulletsKey(kGunNum), saved);
    auto built = layOutLauncher<ThumperGP>(world, assets, true);
    auto& gun = *built->get<ThumperGP>();
    gun.GunNum = kGunNum;
    gun.ammo = reserve;
    world.spawn(std::move(built));
    frames(31);  // the ready motion
    return gun;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  int shells() const {
    int n = 0;
    for (Object* o : world.topLevel()) n += o->name() == "Casing" ? 1 : 0;
    return n;
  }
  int saved() const { return prefs.getInt(gunBulletsKey(kGunNum)); }
  /// One frame with a touch at `offset` from the gun, then let go.
  void touch(const glm::vec3& offset) {
    world.input().pointerDown(pixelOf(world, kGunAt + offset));
    frames(1);
    world.input().pointerUp();
  }

  // Kinds and prefs come before the world, which is constructed from them, because members are
  // initialised in the order they are declared.
  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  LauncherAssets assets;
};

TEST_F(ThumperTest, TwoShotsFlashLeftThenRightAndTheSecondStartsTheFullReload) {
  ThumperGP& gun = rangeGun(2);
  struct Shot {
    bool left;
    int saved;
  };
  // With two rounds loaded the left barrel flashes and 1 is saved; with one loaded the right
  // barrel flashes and 0 is saved. The 20 frames after each touch let the 0.2 s shot motion pass.
  for (const Shot s : {Shot{true, 1}, Shot{false, 0}}) {
    touch(kTriggerOffset);
    EXPECT_EQ(gun.muzzleLeft->activeSelf(), s.left);
    EXPECT_EQ(gun.muzzleRight->activeSelf(), !s.left);
    EXPECT_EQ(saved(), s.saved);
    EXPECT_EQ(shells(), 0) << "a shot throws no shell";
    frames(20);
  }
  // The second shot's motion has ended; this tick begins the full reload.
  EXPECT_FALSE(gun.isreloading);
  frames(1);
  ASSERT_TRUE(gun.isreloading);
  EXPECT_EQ(gun.myanimation->current(), &assets.reload);
  EXPECT_EQ(gun.myAudioSource->clip, &assets.reloading);
  struct Step {
    int frames;
    int loaded;
    int reserve;
    int shells;
  };
  // The rows end 9, 10, 49, 50, 69, 70 and 99 frames after the reload began. Both shells drop at
  // 0.1 s, and one round moves out of the reserve at 0.5 s and another at 0.7 s; each change is
  // checked on the frame before it and on its own. The single frame after the table is the
  // hundredth, at 1 s.
  const Step steps[] = {{9, 0, 200, 0},  {1, 0, 200, 2}, {39, 0, 200, 2}, {1, 1, 199, 2},
                        {19, 1, 199, 2}, {1, 2, 198, 2}, {29, 2, 198, 2}};
  for (const Step& step : steps) {
    frames(step.frames);
    EXPECT_EQ(gun.currentammo, step.loaded);
    EXPECT_EQ(gun.ammo, step.reserve);
    EXPECT_EQ(shells(), step.shells);
  }
  EXPECT_TRUE(gun.isreloading);
  frames(1);
  EXPECT_FALSE(gun.isreloading) << "ends at the full reload length";
  EXPECT_EQ(saved(), 0) << "a reload is saved only by the next shot";
}

TEST_F(ThumperTest, ATouchOnTheGatePartlyReloadsNeverFiresAndNeverLoadsPastTwo) {
  struct Case {
    int loaded;
    int shells;
    int after;
    int reserve;
  };
  // With both barrels loaded the stage has no room: nothing loads or is paid.
  for (const Case c : {Case{1, 1, 2, 199}, Case{2, 0, 2, 200}}) {
    SCOPED_TRACE(c.loaded);
    ThumperGP& gun = rangeGun(c.loaded);
    touch(kMagazineOffset);
    EXPECT_TRUE(gun.isreloading);
    EXPECT_EQ(gun.myanimation->current(), &assets.reload2);
    EXPECT_EQ(gun.myAudioSource->clip, &assets.reloading2);
    EXPECT_FALSE(gun.fireAudioSource->isPlaying()) << "the gate never fires";
    // The touch took one frame, at a time T. These 29 end at T + 0.29 s, the next one reaches the
    // stage at 0.3 s, and 30 more reach the end at 0.6 s.
    frames(29);
    EXPECT_EQ(gun.currentammo, c.loaded);
    EXPECT_EQ(shells(), c.shells);
    frames(1);
    EXPECT_EQ(gun.currentammo, c.after);
    EXPECT_EQ(gun.ammo, c.reserve);
    frames(30);
    EXPECT_FALSE(gun.isreloading);
    EXPECT_EQ(saved(), c.loaded);
    world.destroy(gun.object());
    // shells() counts the whole scene, so a shell left over from the first case would spoil the
    // second, which expects none.
    frames(120);  // the shells clean themselves up
  }
}

TEST_F(ThumperTest, TheReservePaysWhatAStageLoadsAndNeverRunsBelowZero) {
  struct Case {
    int reserve;
    int loaded;
    int left;
  };
  // Each of the two stages takes one round if the reserve has it: 200 becomes 198, while a reserve
  // of 1 pays for the first stage and leaves nothing for the second, so one barrel stays empty.
  for (const Case c : {Case{200, 2, 198}, Case{1, 1, 0}}) {
    SCOPED_TRACE(c.reserve);
    ThumperGP& gun = rangeGun(0, c.reserve);
    frames(120);
    EXPECT_EQ(gun.currentammo, c.loaded);
    EXPECT_EQ(gun.ammo, c.left);
    world.destroy(gun.object());
  }
}

TEST_F(ThumperTest, KDuringAFullReloadLoadsBothBarrelsAndTheStagesAddNothing) {
  ThumperGP& gun = rangeGun(0);
  frames(2);
  ASSERT_TRUE(gun.isreloading);
  world.input().keyDown(kReloadKey);
  world.input().keyUp(kReloadKey);
  frames(1);
  EXPECT_EQ(gun.currentammo, 2);
  EXPECT_EQ(saved(), 2);
  EXPECT_FALSE(gun.myanimation->isPlaying()) << "K stops the reload motion";
  // Long enough to pass the moments of both stages, 0.5 and 0.7 s into the reload. With both
  // barrels full nothing more is loaded, and the reserve, which K did not touch, stays at 200.
  frames(100);
  EXPECT_EQ(gun.currentammo, 2);
  EXPECT_EQ(gun.ammo, 200);
  EXPECT_FALSE(gun.isreloading);
}

TEST_F(ThumperTest, TheGalleryLoadsTwoShootsEveryThreeTenthsAndNeverRefills) {
  LauncherTemplate showcase(assets);
  auto& gun = *world.clone(showcase, showcase.position(), showcase.rotation()).get<ThumperGS>();
  gun.ammo = 4;
  gun.clipSize = 6;
  EXPECT_EQ(gun.currentammo, 2);
  frames(1);
  EXPECT_EQ(gun.clipSize, 2);
  std::vector<int> shotFrames;
  // Starts at 1 because frame 0 has already run above. The last frame is at 5.99 s, by which time
  // the two loaded rounds and the four in reserve are spent.
  for (int f = 1; f < 600; ++f) {
    const int before = gun.currentammo;
    frames(1);
    if (gun.currentammo < before) shotFrames.push_back(f);
    EXPECT_GE(gun.ammo, 0);
  }
  ASSERT_GE(shotFrames.size(), 4u);
  // The loop's frame f runs at f × 0.01 s.
  EXPECT_EQ(shotFrames[0], 100) << "the first call, 1 s after activation";
  EXPECT_EQ(shotFrames[1], 130) << "0.3 s later";
  EXPECT_EQ(gun.ammo, 0) << "two full reloads spent the four rounds";
  EXPECT_LT(gun.currentammo, 0) << "the calls keep shooting with nothing loaded";
}

TEST_F(ThumperTest, CheckRefusesWhatTheCycleWouldTripOverAndLetsTheShellModelsGo) {
  struct Row {
    std::function<void(ThumperGP&)> spoil;
    std::string reason;
  };
  const Row rows[] = {
      {[](ThumperGP&) {}, ""},
      {[](ThumperGP& g) { g.clipShellLeft = nullptr; }, ""},
      {[](ThumperGP& g) { g.reload2Anim = nullptr; }, "'reload2Anim' is required"},
      {[](ThumperGP& g) { g.muzzleRight = nullptr; }, "'muzzleRight' is required"},
      {[](ThumperGP& g) { g.muzzlesmokeright = g.muzzleRight.get(); },
       "'muzzlesmokeright' names an object without a ParticleEmitter"},
  };
  for (const Row& row : rows) {
    ThumperGP& gun = rangeGun(2);
    // The flashes serve as shell models here, so that the second row can clear one and show that
    // check() accepts its absence. `spoil` runs last, so what it changes is the only difference
    // between rows.
    gun.clipShellLeft = gun.muzzleLeft;
    gun.clipShellRight = gun.muzzleRight;
    row.spoil(gun);
    EXPECT_EQ(gun.check(), row.reason);
    world.destroy(gun.object());
  }
}

TEST_F(ThumperTest, AGunHiddenMidShotAndMidReloadComesBackAtRest) {
  ThumperGP& gun = rangeGun(1);
  touch(kTriggerOffset);  // the last round: the right barrel flashes
  ASSERT_TRUE(gun.muzzleRight->activeSelf());
  gun.object().setActive(false);
  gun.object().setActive(true);
  EXPECT_FALSE(gun.muzzleRight->activeSelf()) << "the flash cut short is put out";
  frames(21);
  ASSERT_TRUE(gun.isreloading);
  gun.object().setActive(false);
  frames(10);
  gun.object().setActive(true);
  EXPECT_FALSE(gun.isreloading);
  EXPECT_TRUE(gun.canaim);
  // Once the motion cut short has run out, the empty launcher reloads anew.
  for (int i = 0; i < 200 && !gun.isreloading; ++i) frames(1);
  EXPECT_TRUE(gun.isreloading);
  // The loop above stopped on the frame where the reload began, so 100 frames cover both stages,
  // at frames 50 and 70, and take the count from 0 to 2.
  frames(100);
  EXPECT_EQ(gun.currentammo, 2);
}

}  // namespace
}  // namespace gunsim
