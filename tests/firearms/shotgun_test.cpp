/*
 * Checks two pump shotguns that load shell by shell: the range's shotgunGP, which saves its count
 * and answers touches, and the gallery's shotgunGS, which also fires by itself on timed calls.
 * Both get clips of known length, so the moment of a shot, a pump or a shell can be predicted to a
 * hundredth of a second. A timed test sets `from` as its zero, steps the world with runThrough,
 * then reads the gun's fields or compares the lines a Watcher collected. Input changes between
 * steps, so the order of presses and frames decides the result.
 */
#include "firearms/shotgun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "firearms/shotgun_gp.h"
#include "firearms/shotgun_gs.h"
#include "platform/core/scheduler.h"
#include "platform/level/kinds.h"
#include "tests/firearms/gun_rig.h"
#include "tests/firearms/record_table.h"

namespace gunsim {
namespace {

using testing::kFrame;
using testing::kMagazineOffset;
using testing::kTriggerOffset;
using testing::ShowcaseTemplate;

/// The pump gun's own clips and sounds beside the rig's: a 0.3 s shot (the
/// kind plays it at speed 1), a 0.4 s pump, 0.5 s into loading position, 0.5 s
/// a shell (counted at 0.2 s) and a 0.6 s closing pump.
struct ShotgunAssets {
  AnimClip pump{"pump", 0.4f, {}};
  AnimClip toreload{"toreload", 0.5f, {}};
  AnimClip reloadonce{"reloadonce", 0.5f, {}};
  AnimClip reloadlast{"reloadlast", 0.6f, {}};
  Sound pumping = testing::sound("pumping", 0.35f);
  Sound shellIn = testing::sound("shellIn", 0.2f);
  Sound closing = testing::sound("closing", 0.5f);
};

/// Gives a laid-out gun the pump gun's clips, sounds and a hidden hand shell;
/// casings come 0.1 s into a pump.
template <class Gun>
void fitShotgun(World& world, Gun& gun, const ShotgunAssets& a) {
  auto& player = *gun.object().template get<AnimationPlayer>();
  for (const AnimClip* c : {&a.pump, &a.toreload, &a.reloadonce, &a.reloadlast}) {
    player.addClip(*c);
  }
  // The gun is given addresses into `a`, so the assets have to outlive it; the tests keep them as
  // a fixture member.
  gun.pumpSound = &a.pumping;
  gun.reloadonceSound = &a.shellIn;
  gun.reloadlastSound = &a.closing;
  gun.pumpAnim = &a.pump;
  gun.toreloadAnim = &a.toreload;
  gun.reloadonceAnim = &a.reloadonce;
  gun.reloadlastAnim = &a.reloadlast;
  gun.handshell = &gun.object().addChild(world.make("HandShell"));
  gun.handshell->setActive(false);
  gun.shellejectdelay = 0.1f;
}

/// The pump gun's clips and sounds on a rig of the range or the gallery.
template <class Rig>
class ShotgunTest : public Rig {
 protected:
  // Set in the constructor so that the length is in place before a test builds its gun.
  ShotgunTest() { this->assets.fire.length = 0.3f; }

  /// Runs frames until every frame up to `s` seconds after `from` has run,
  /// calling `watch` after each with its time from `from`.
  void runThrough(double s, const std::function<void(double)>& watch = {}) {
    World& world = this->world;
    // The bound is inclusive: the frame that begins exactly at `s` still runs. Times count from
    // `from`, not from the last call, so runThrough(1.42) followed by runThrough(5.0) continues to
    // 5 s, and a time already passed runs nothing.
    while (world.now() <= from + toMicros(s)) {
      const double at = toSeconds(world.now() - from);
      world.step(kFrame);
      if (watch) watch(at);
    }
  }
  // The key is down for exactly one step. That step advances the clock too, and no watcher sees
  // it.
  void pressK() {
    this->world.input().keyDown(kReloadKey);
    this->world.step(kFrame);
    this->world.input().keyUp(kReloadKey);
  }

  ShotgunAssets shotgun;
  Micros from = 0;
};

/// What a player sees and hears of a gun, frame by frame: the clips it starts,
/// the rounds it holds and saves, the hand shell and each casing thrown out.
class Watcher {
 public:
  Watcher(Firearm& gun, const Object* handshell, std::function<int()> casings,
          std::function<int()> saved)
      : gun_(gun), handshell_(handshell), casings_(std::move(casings)), saved_(std::move(saved)) {
    // Takes the starting state as the baseline, so whatever is already going on is not reported. A
    // gallery gun that is reloading when the watcher is made therefore shows `reloadlast` as its
    // first event.
    note();
  }

  void operator()(double at) {
    std::ostringstream line;
    // Rounds to hundredths and prints no trailing zeros, so 0.30 s reads "0.3:" and the start
    // reads "0:".
    line << std::lround(at * 100) / 100.0 << ":";
    const std::size_t empty = line.str().size();
    const AnimClip* clip = gun_.myanimation->current();
    // A change is seen by comparing clips, so playing the same clip again adds no name. That is
    // why the second to fourth shells show up by the hand shell alone.
    if (clip != clip_ && clip != nullptr) line << " " << clip->name;
    if (gun_.currentammo != rounds_) line << " rounds " << gun_.currentammo;
    if (saved_ && saved_() != saved) line << " saved " << saved_();
    if (handshell_ != nullptr && handshell_->activeSelf() != hand_) {
      line << (handshell_->activeSelf() ? " hand shown" : " hand hidden");
    }
    // Only a rise counts, so casings that disappear cause no event.
    if (casings_() > casingCount_) line << " casing";
    if (gun_.isreloading != reloading_) line << (gun_.isreloading ? " reloading" : " reloaded");
    // A frame in which nothing changed leaves just the time prefix and is dropped.
    if (line.str().size() > empty) events.push_back(line.str());
    note();
  }

  std::vector<std::string> events;
  int saved = 0;

 private:
  void note() {
    clip_ = gun_.myanimation->current();
    rounds_ = gun_.currentammo;
    if (saved_) saved = saved_();
    hand_ = handshell_ != nullptr && handshell_->activeSelf();
    casingCount_ = casings_();
    reloading_ = gun_.isreloading;
  }

  Firearm& gun_;
  const Object* handshell_;
  std::function<int()> casings_;
  std::function<int()> saved_;
  const AnimClip* clip_ = nullptr;
  std::int32_t rounds_ = 0;
  bool hand_ = false;
  int casingCount_ = 0;
  bool reloading_ = false;
};

TEST(ShotgunRecordTest, BothVariantsListTheirFieldsInOrderWithTheirDefaults) {
  const Json none = nullptr;
  const std::vector<testing::RecordField> record = {
      {"speed", true, 1.0},
      {"GunNum", true, 0},
      {"myAudioSource", true, none},
      {"fireAudioSource", true, none},
      {"handshell", true, none},
      {"emptySound", true, none},
      {"fireSound", true, none},
      {"pumpSound", true, none},
      {"readySound", true, none},
      {"reloadonceSound", true, none},
      {"reloadlastSound", true, none},
      {"projectilecount", true, 1},
      {"inaccuracy", false, 0.02},
      {"spreadNormal", true, 0.08},
      {"spreadAim", true, 0.02},
      {"force", true, 500.0},
      {"damage", true, 50.0},
      {"range", true, 100.0},
      {"recoil", true, 5.0},
      {"fireAnim", true, none},
      {"toreloadAnim", true, none},
      {"reloadonceAnim", true, none},
      {"reloadlastAnim", true, none},
      {"readyAnim", true, none},
      {"pumpAnim", true, none},
      {"hideAnim", true, none},
      {"shell", true, none},
      {"shellPos", true, none},
      {"shellejectdelay", true, 0.0},
      {"ammo", true, 200},
      {"currentammo", true, 20},
      {"clipSize", true, 20},
      {"muzzle", true, none},
      {"muzzlesmoke", true, none},
      {"canaim", false, true},
      {"canfire", false, true},
      {"canreload", false, true},
      {"retract", false, false},
      {"isreloading", false, false},
      {"myanimation", false, none},
      {"hit", false, Json{{"collider", none}, {"point", {0.0, 0.0, 0.0}}}},
  };
  Kinds kinds;
  for (const ComponentType* type : {&kinds.of<shotgunGP>(), &kinds.of<shotgunGS>()}) {
    SCOPED_TRACE(type->kind);
    const bool range = type->kind == "shotgunGP";
    std::vector<testing::RecordField> expected;
    for (const testing::RecordField& f : record) {
      // The list is the range variant's; the gallery's has the same fields in the same order
      // without `GunNum` and `hit`.
      if (range || (f.name != "GunNum" && f.name != "hit")) expected.push_back(f);
    }
    testing::expectRecord(*type, expected);
    EXPECT_EQ(type->operation("reloadbullets") != nullptr, range);
  }
}

class RangeShotgunTest : public ShotgunTest<testing::RangeRigTest<shotgunGP>> {
 protected:
  /// A range shotgun whose rounds key holds `saved` (nothing written when
  /// negative), with a tube of `tube` shells.
  shotgunGP& spawnGun(int saved, int reserve = 200, int tube = 20) {
    // The qualified name is needed because this spawnGun hides the rig's. The lambda fits the
    // clips first, then sets the tube size for the case.
    return RangeRigTest::spawnGun(saved, reserve, [this, tube](shotgunGP& gun) {
      fitShotgun(world, gun, shotgun);
      gun.clipSize = tube;
    });
  }
  Watcher watch(shotgunGP& gun) {
    return Watcher(
        gun, gun.handshell.get(), [this] { return casings(); }, [this] { return saved(); });
  }
};

TEST_F(RangeShotgunTest, LevelDataMayLeaveOnlyTheHandShellEmpty) {
  shotgunGP& gun = spawnGun(0, 200, 2);
  EXPECT_EQ(gun.check(), "");
  gun.handshell = nullptr;
  EXPECT_EQ(gun.check(), "") << "every use of the hand shell tests for it";
  frames(200);
  EXPECT_EQ(gun.currentammo, 2) << "and the tube is loaded without one";
  gun.pumpAnim = nullptr;
  EXPECT_EQ(gun.check(), "'pumpAnim' is required");
}

TEST_F(RangeShotgunTest, ThreeShellsHeldOnTheTriggerPumpTwiceThenReloadShellByShell) {
  shotgunGP& gun = spawnGun(3, 200, 4);
  settle();
  Watcher seen = watch(gun);
  press(kTriggerOffset);
  from = world.now();
  // std::ref matters here: std::function would otherwise copy the watcher, and the events would
  // gather in the copy.
  runThrough(1.42, std::ref(seen));
  // The frame at 1.42 has already run with the trigger held, so the third shot is fired before
  // this release.
  release();
  runThrough(5.0, std::ref(seen));
  // A shot and its pump take 0.3 + 0.4 s, so the next shot falls on the frame after, at 0.71.
  // Loading starts at 2.23, four shells of 0.5 s bring it to 4.23, and the 0.6 s closing pump ends
  // it at 4.83.
  const std::vector<std::string> expected = {
      "0: fire rounds 2 saved 2",
      "0.3: pump",
      "0.4: casing",  // shellejectdelay into the pump
      "0.71: fire rounds 1 saved 1",
      "1.01: pump",
      "1.11: casing",
      "1.42: fire rounds 0 saved 0",  // the last shell: no pump, no casing
      "1.73: toreload reloading",     // once the fire clip has ended
      "2.23: reloadonce hand shown",
      "2.43: rounds 1 hand hidden",  // 40 % into the shell's clip
      "2.73: hand shown",
      "2.93: rounds 2 hand hidden",
      "3.23: hand shown",
      "3.43: rounds 3 hand hidden",
      "3.73: hand shown",
      "3.93: rounds 4 hand hidden",
      "4.23: reloadlast",
      "4.38: casing",  // 1.5 × shellejectdelay into the closing pump
      "4.83: reloaded",
  };
  EXPECT_EQ(seen.events, expected);
  EXPECT_EQ(gun.ammo, 196);
  EXPECT_EQ(saved(), 0) << "a reload reaches the store only with the next shot";
  EXPECT_TRUE(gun.canaim);
}

TEST_F(RangeShotgunTest, AReloadLoadsWhileTheTubeHasRoomAndTheReserveLastsThenAlwaysPumps) {
  struct Case {
    int reserve;
    int tube;
    int shells;
  };
  // The shells loaded are the smaller of reserve and tube: the reserve stops the first case, the
  // tube the second. The third loads none yet still goes through both end motions, 0.5 + 0.6 = 1.1
  // s.
  const Case cases[] = {{2, 6, 2}, {10, 4, 4}, {0, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("reserve " + std::to_string(c.reserve) + ", tube " + std::to_string(c.tube));
    shotgunGP& gun = spawnGun(0, c.reserve, c.tube);
    EXPECT_TRUE(gun.isreloading) << "an empty tube begins its reload on activation";
    from = world.now();
    const double length = 0.5 + 0.5 * c.shells + 0.6;
    runThrough(length - 0.01);
    EXPECT_TRUE(gun.isreloading);
    runThrough(length);
    EXPECT_FALSE(gun.isreloading);
    EXPECT_EQ(gun.currentammo, c.shells);
    EXPECT_EQ(gun.ammo, c.reserve - c.shells);
    EXPECT_EQ(casings(), 1) << "the closing pump ejects the shell left in the chamber";
    world.destroy(gun.object());
    // Time for the casing to go as well, since the next case again expects exactly one.
    frames(200);
  }
}

TEST_F(RangeShotgunTest, ATouchOnTheTriggerOrTheLoadingPortFiresWhileShellsAreLoaded) {
  struct Case {
    glm::vec3 offset;
    int rounds;
  };
  // The third offset touches neither part, so its three rounds stay. On this gun the loading port
  // fires just as the trigger does and starts no reload.
  const Case cases[] = {{kTriggerOffset, 2}, {kMagazineOffset, 2}, {{0.6f, 0.3f, 0.0f}, 3}};
  for (const Case& c : cases) {
    shotgunGP& gun = spawnGun(3);
    settle();
    press(c.offset);
    frames(1);
    release();
    EXPECT_EQ(gun.currentammo, c.rounds);
    EXPECT_EQ(saved(), c.rounds);
    EXPECT_FALSE(gun.isreloading);
    world.destroy(gun.object());
    frames(200);
  }
}

TEST_F(RangeShotgunTest, BecomingActiveWithShellsLoadedFiresNothing) {
  shotgunGP& gun = spawnGun(5);
  EXPECT_EQ(gun.currentammo, 5) << "the saved count, read before the activation step";
  settle();
  for (int i = 0; i < 2; ++i) {
    gun.object().setActive(false);
    frames(5);
    gun.object().setActive(true);
    frames(100);
  }
  EXPECT_EQ(gun.currentammo, 5);
  EXPECT_EQ(saved(), 5);
  EXPECT_EQ(casings(), 0);
}

TEST_F(RangeShotgunTest, AShotOrAReloadCutShortIsAtRestOnTheNextActivation) {
  // Cut during a pump: the flash may be out, the pump is never finished.
  shotgunGP& fired = spawnGun(3);
  settle();
  press(kTriggerOffset);
  frames(1);
  release();
  // One frame into the 0.3 s shot, so the pump due at 0.3 s and the casing due at 0.4 s are both
  // still to come.
  fired.object().setActive(false);
  frames(100);
  fired.object().setActive(true);
  // Read before another frame runs, so activation itself has to hide the flash.
  EXPECT_FALSE(fired.muzzle->activeSelf());
  EXPECT_EQ(fired.currentammo, 2);
  frames(100);
  EXPECT_EQ(casings(), 0) << "the cut pump throws nothing out later";
  press(kTriggerOffset);
  frames(1);
  release();
  EXPECT_EQ(fired.currentammo, 1) << "it fires again";
  world.destroy(fired.object());
  frames(200);

  // Cut while a shell is in the hand.
  shotgunGP& loading = spawnGun(0, 200, 4);
  // This has to end between 0.5 s, when the hand shell is shown, and 0.7 s, when it is counted
  // into the tube.
  frames(60);
  ASSERT_TRUE(loading.handshell->activeSelf());
  loading.object().setActive(false);
  // Deactivation leaves the flag set; the reset happens on the next activation.
  EXPECT_TRUE(loading.isreloading);
  frames(100);
  loading.object().setActive(true);
  EXPECT_FALSE(loading.handshell->activeSelf());
  EXPECT_TRUE(loading.isreloading) << "back at rest, then the empty tube reloads again";
  from = world.now();
  // The whole 3.1 s is needed again, because the cut reload had not counted a shell and the new
  // one starts from its first motion.
  runThrough(0.5 + 4 * 0.5 + 0.6);
  EXPECT_FALSE(loading.isreloading);
  EXPECT_TRUE(loading.canaim);
  EXPECT_EQ(loading.currentammo, 4);
}

TEST_F(RangeShotgunTest, KBringsBackTheCountSavedAtTheLastShot) {
  shotgunGP& gun = spawnGun(1, 10, 4);
  settle();
  press(kTriggerOffset);
  frames(1);
  release();
  // Covers the shot and the reload of four shells: 0.3 + 0.5 + 4 × 0.5 + 0.6 = 3.4 s.
  frames(350);
  ASSERT_EQ(gun.currentammo, 4) << "reloaded";
  ASSERT_EQ(gun.ammo, 6);
  pressK();
  EXPECT_EQ(gun.currentammo, 0) << "the count of the last shot, not a full tube";
  EXPECT_EQ(saved(), 0) << "nothing is written";
  EXPECT_EQ(gun.ammo, 6) << "the reserve spent on the reload stays spent";
  EXPECT_EQ(gun.myanimation->current(), &assets.ready);
  EXPECT_FALSE(gun.isreloading) << "the ready motion plays first";
  frames(31);
  EXPECT_TRUE(gun.isreloading);
}

TEST_F(RangeShotgunTest, KIsReadBeforeTheEmptyTubesStep) {
  shotgunGP& gun = spawnGun(5);
  settle();
  // Writing the field directly leaves the saved count at 5, which K then restores. If the empty
  // tube were handled first in that frame, a reload would already have begun.
  gun.currentammo = 0;  // emptied since the count was saved
  pressK();
  EXPECT_EQ(gun.currentammo, 5);
  EXPECT_FALSE(gun.isreloading) << "the tube K brought back asks for no reload";
  EXPECT_FALSE(gun.fireAudioSource->isPlaying()) << "and nothing fires";
}

TEST_F(RangeShotgunTest, TotallyEmptyItClicksAndUnlocksItsReloadBetweenClicks) {
  shotgunGP& gun = spawnGun(0, 0, 4);
  // Even with no reserve the empty tube first plays its 1.1 s reload, which must be over before
  // the click can be tested.
  frames(200);
  ASSERT_FALSE(gun.isreloading);
  EXPECT_TRUE(gun.canreload) << "no input held: unlocked";
  EXPECT_FALSE(gun.canfire);
  press(kTriggerOffset);
  frames(1);
  EXPECT_TRUE(gun.myAudioSource->isPlaying()) << "the click";
  EXPECT_FALSE(gun.canreload) << "locked on the frame of the click";
  frames(1);
  EXPECT_TRUE(gun.canreload) << "unlocked while the click sounds";
  release();
  frames(10);
  gun.pickAmmo(3);
  frames(1);
  EXPECT_TRUE(gun.isreloading) << "so a reserve picked up reloads the empty tube";
  // Three shells take 0.5 + 3 × 0.5 + 0.6 = 2.6 s and leave the tube of four one short.
  frames(260);
  EXPECT_FALSE(gun.isreloading);
  EXPECT_EQ(gun.currentammo, 3);
  EXPECT_EQ(gun.ammo, 0);
}

class ShowcaseShotgunTest : public ShotgunTest<testing::GunRigTest> {
 protected:
  ShowcaseShotgunTest() { world.log().setEcho(false); }

  /// Clones a showcase shotgun as the gallery does, before the first frame.
  shotgunGS& show(std::function<void(shotgunGS&)> tune = {}) {
    // `tune` runs after fitShotgun, so a test can override what that sets. It is captured by value
    // because the template keeps the callback after this call has returned.
    shown = std::make_unique<ShowcaseTemplate<shotgunGS>>(assets, [this, tune](shotgunGS& g) {
      fitShotgun(world, g, shotgun);
      if (tune) tune(g);
    });
    // Taken before the clone, so the gun's activation counts as time zero.
    from = world.now();
    return *world.clone(*shown, shown->position(), shown->rotation()).get<shotgunGS>();
  }
  Watcher watch(shotgunGS& gun) {
    // The empty last function makes the watcher leave out "saved" events.
    return Watcher(gun, gun.handshell.get(), [this] { return casings(); }, {});
  }

  std::unique_ptr<Template> shown;
};

TEST_F(ShowcaseShotgunTest, ItPumpsOnActivationThenFiresOnTheFirstCallAfterEachPump) {
  shotgunGS& gun = show();
  Watcher seen = watch(gun);
  EXPECT_TRUE(gun.isreloading) << "a full tube still goes through the reload";
  EXPECT_EQ(gun.currentammo, 20);
  runThrough(3.1, std::ref(seen));
  // Calls come at 1.0, 1.3, 1.6 s and so on. The one at 1.0 meets the closing pump, 1.3 fires, 1.6
  // and 1.9 fall within the 0.7 s of shot and pump, and 2.2 fires again: one shot every 0.9 s.
  const std::vector<std::string> expected = {
      "0.5: reloadlast",  // no shell: the tube is full
      "0.65: casing",
      "1.1: reloaded",        // the call at 1 s found the closing pump playing
      "1.3: fire rounds 19",  // calls every 0.3 s; a shot and its pump last 0.7 s
      "1.6: pump",           "1.7: casing", "2.2: fire rounds 18",
      "2.5: pump",           "2.6: casing", "3.1: fire rounds 17",
  };
  EXPECT_EQ(seen.events, expected);
  EXPECT_EQ(gun.clipSize, 20);
}

TEST_F(ShowcaseShotgunTest, KAndAFireInputHeldAnywhereFireItOffTheBeat) {
  shotgunGS& gun = show();
  runThrough(1.35);
  ASSERT_EQ(gun.currentammo, 19);
  // The pump of the 1.3 s shot ended at 2.0 and the next call is due at 2.2, so a shot here can
  // only be K's.
  runThrough(2.05);
  pressK();
  EXPECT_EQ(gun.currentammo, 18) << "K fires at once, between two calls";
  world.input().pointerDown({5.0f, 5.0f});
  runThrough(2.75);
  EXPECT_EQ(gun.currentammo, 18) << "refused while the shot and its pump play";
  // K's shot at 2.06 is over at 2.76, and the next call on the beat is not due until 2.8, so this
  // shot comes from the held input.
  runThrough(2.77);
  EXPECT_EQ(gun.currentammo, 17) << "held, it fires on the first frame after the pump";
  world.input().pointerUp();
}

TEST_F(ShowcaseShotgunTest, KIsReadBeforeTheEmptyTubesStep) {
  shotgunGS& gun = show();
  // Between the end of the reload at 1.1 s and the first shot at 1.3 s.
  runThrough(1.2);
  ASSERT_FALSE(gun.isreloading);
  gun.currentammo = 0;
  pressK();
  // Here K is a fire input, unlike on the range gun, where it restores the saved count. The shot
  // is not refused at zero, so the count goes from 0 to -1.
  EXPECT_EQ(gun.currentammo, -1) << "K fires first: the shot asks for the reload, then fires";
  EXPECT_TRUE(gun.isreloading);
}

TEST_F(ShowcaseShotgunTest, ItNeverRefillsItsReserveAndShootsBelowZeroOnceItIsSpent) {
  shotgunGS& gun = show([](shotgunGS& g) { g.ammo = 3; });
  int most = gun.ammo;
  // Twenty shots 0.9 s apart use up the full tube in about 18 s, so a minute runs well past the
  // last of the reserve. The maximum is taken on each frame to catch a refill that is spent again
  // before the end.
  runThrough(60.0, [&](double) { most = std::max(most, gun.ammo); });
  EXPECT_EQ(most, 3);
  EXPECT_EQ(gun.ammo, 0);
  EXPECT_LT(gun.currentammo, 0) << "each call with none loaded still fires";
}

TEST_F(ShowcaseShotgunTest, ChainsThatKAndAHeldInputAddStayBounded) {
  shotgunGS& gun = show();
  world.input().pointerDown({5.0f, 5.0f});
  int most = 0;
  for (int i = 0; i < 20; ++i) {
    pressK();
    // The target time grows by 0.5 s a turn, so K is pressed about twice a second for 10 s while
    // the pointer stays down.
    runThrough(0.5 * (i + 1), [&](double) { most = std::max(most, gun.pendingCalls("fire")); });
  }
  world.input().pointerUp();
  // Keeps measuring without input, so calls that went on multiplying by themselves would show as
  // well.
  runThrough(30.0, [&](double) { most = std::max(most, gun.pendingCalls("fire")); });
  EXPECT_LE(most, Scheduler::kMaxPendingPerName);
  gun.object().setActive(false);
  // Read without another frame: deactivation itself drops the waiting calls.
  EXPECT_EQ(gun.pendingCalls("fire"), 0);
}

}  // namespace
}  // namespace gunsim
