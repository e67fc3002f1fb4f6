/*
 * Drives a machine gun frame by frame in a small world built in code and checks its belt display,
 * two reload motions, sounds and shots. The range gun is spawned with its saved rounds already in
 * the preference store; tests then touch it, press keys or call it directly, and read back its
 * fields, the store and the names of the sounds begun. The gallery gun is cloned from a template
 * and judged by the times at which its loaded count drops. A frame lasts 0.01 s, so frame counts
 * stand for times, and something due after 0.7 s shows in the 71st frame.
 */
#include "firearms/machine_gun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "firearms/machinegun_gp.h"
#include "firearms/machinegun_gs.h"
#include "platform/audio/audio_output.h"
#include "tests/firearms/gun_rig.h"

namespace gunsim {
namespace {

using testing::buildGun;
using testing::kFrame;
using testing::kGunAt;
using testing::kMagazineOffset;
using testing::kTriggerOffset;
using testing::pixelOf;
using testing::ShowcaseTemplate;

// Picks the preference key, so spawnGun() and saved() must both use it to speak of the same gun.
constexpr int kGunNum = 5;

/// Every voice begun, by the name of its sound.
class HeardOutput final : public AudioOutput {
 public:
  // Keeps one entry per start, in order, so a sound begun twice counts twice. Stops and pauses
  // leave the list alone.
  void start(std::uint64_t, const Sound& sound, float, float, bool) override {
    heard.push_back(sound.name);
  }
  void stop(std::uint64_t) override {}
  void setPaused(bool) override {}
  [[nodiscard]] int times(const std::string& name) const {
    return static_cast<int>(std::count(heard.begin(), heard.end(), name));
  }
  std::vector<std::string> heard;
};

/// The gun's belt round fields, `bullet1` first.
template <class Gun>
auto beltOf(Gun& gun) {
  // Holds pointers to the fields, not to the rounds, so fitBelt() can fill them through it. Index
  // i is the field of bullet i + 1.
  return std::array{&gun.bullet1, &gun.bullet2, &gun.bullet3, &gun.bullet4,
                    &gun.bullet5, &gun.bullet6, &gun.bullet7, &gun.bullet8};
}

/// Gives a laid-out gun its belt of eight rounds (all shown) and its short reload.
template <class Gun>
void fitBelt(World& world, Gun& gun, const AnimClip& reload2, const Sound& reload2Sound) {
  // Runs before the gun is spawned, because becoming active already begins a reload that may need
  // the short clip and the rounds.
  Object& root = gun.object();
  root.get<AnimationPlayer>()->addClip(reload2);
  gun.reload2Anim = &reload2;
  gun.reload2Sound = &reload2Sound;
  const auto rounds = beltOf(gun);
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    *rounds[i] = &root.addChild(world.make("bullet" + std::to_string(i + 1)));
  }
}

/// The belt's rounds shown, as a mask written from `bullet1` on ("11100000").
template <class Gun>
std::string shownRounds(const Gun& gun) {
  // Reads the round's own flag, which hiding the whole gun leaves as it was. The double step goes
  // from the array's pointer to the field and from there to the object.
  std::string mask;
  for (const auto* round : beltOf(gun)) mask += (*round)->activeSelf() ? '1' : '0';
  return mask;
}

// Counts the ones wherever they stand, so a mask with gaps such as "00001000" gives 1.
template <class Gun>
int shownCount(const Gun& gun) {
  const std::string mask = shownRounds(gun);
  return static_cast<int>(std::count(mask.begin(), mask.end(), '1'));
}

/// Machine guns built in code: the full reload lasts 2 s, the short 1 s; the
/// fire clip 0.2 s at the speed of 1.1.
class MachineGunTest : public testing::GunRigTest {
 protected:
  MachineGunTest() {
    testing::spawnCamera(world);
    world.log().setEcho(false);
    // The output is a member of this class while the world belongs to the base, so the world
    // outlives it. The destructor therefore takes it out again before it is gone.
    world.audio().setOutput(&heard);
    assets.reload.length = 2.0f;
  }
  ~MachineGunTest() override { world.audio().setOutput(nullptr); }

  /// A range machine gun whose rounds key holds `saved`, left to finish the
  /// reload that becoming active begins.
  machinegunGP& spawnGun(int saved, int reserve = 200) {
    // The store is written before the spawn because the gun reads its rounds as it becomes active;
    // a later write would not reach the count.
    prefs.setInt(gunBulletsKey(kGunNum), saved);
    auto built = buildGun<machinegunGP>(world, assets, "Gun");
    auto& gun = *built->get<machinegunGP>();
    fitBelt(world, gun, reload2, reload2Sound);
    gun.GunNum = kGunNum;
    gun.ammo = reserve;
    // Ownership passes to the world, while the gun itself stays where it is, so the reference
    // taken above remains good for the test.
    world.spawn(std::move(built));
    return gun;
  }
  /// The activation reload (full or short) is over and no clip plays.
  void settle() { frames(201); }
  // The touch stays down until release(), so a gun pressed on its trigger goes on trying to fire
  // in the frames that follow.
  void press(const glm::vec3& offset) {
    world.input().pointerDown(pixelOf(world, kGunAt + offset));
  }
  void release() { world.input().pointerUp(); }
  // Reads the store and not the gun: after a reload the two differ until the next shot writes the
  // count.
  int saved() const { return prefs.getInt(gunBulletsKey(kGunNum)); }

  AnimClip reload2{"reload2", 1.0f, {}};
  Sound reload2Sound = testing::sound("reload2", 0.9f);
  HeardOutput heard;
};

// The display works from the loaded count alone. From 8 up it shows the whole belt with no next
// round, and at 7 it touches nothing. From 6 down to 1 it hides what lies beyond count + 1, and at
// 0 or below it hides everything. With 4 loaded, bullet1 to bullet5 stay shown and bullet5 is
// next.
TEST_F(MachineGunTest, TheBeltDisplayFollowsItsTable) {
  struct Case {
    const char* before;
    std::int32_t count;
    const char* after;
    int next;  // 1-based bullet in nextbullet; 0 for none, -1 for "as it was"
  };
  // The last row starts from a hidden belt: a count of 5 names bullet6 as next but shows none,
  // since counts below 8 only hide rounds.
  const Case cases[] = {
      {"00000000", 20, "11111111", 0}, {"01010101", 8, "11111111", 0},
      {"11111111", 7, "11111111", -1}, {"00000000", 7, "00000000", -1},
      {"11111111", 6, "11111110", 7},  {"11111111", 5, "11111100", 6},
      {"11111111", 4, "11111000", 5},  {"11111111", 3, "11110000", 4},
      {"11111111", 2, "11100000", 3},  {"11111111", 1, "11000000", 2},
      {"11111111", 0, "00000000", 1},  {"11111111", -3, "00000000", 1},
      {"00000000", 5, "00000000", 6},  // a short refill of an emptied belt stays hidden
  };
  // With an empty reserve, the rows of 0 and -3 have nothing to refill from while the display is
  // being read.
  machinegunGP& gun = spawnGun(20, 0);
  settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " from " + c.before);
    const auto rounds = beltOf(gun);
    for (std::size_t i = 0; i < rounds.size(); ++i) (*rounds[i])->setActive(c.before[i] == '1');
    // Put in nextbullet beforehand, so that the rows marked -1 can tell a field left alone from
    // one that was cleared.
    Object* const marker = &*gun.bullet3;
    gun.nextbullet = marker;
    gun.currentammo = c.count;
    frames(1);
    EXPECT_EQ(shownRounds(gun), c.after);
    Object* const next = c.next > 0 ? &**rounds[c.next - 1] : c.next == 0 ? nullptr : marker;
    EXPECT_TRUE(gun.nextbullet == next);
  }
}

TEST_F(MachineGunTest, FiredDownFromTwentyTheBeltShowsOneRoundMoreThanTheCountFromSixDown) {
  machinegunGP& gun = spawnGun(20);
  settle();
  press(kTriggerOffset);
  // The rounds shown while each count is loaded, once the display has seen it.
  std::vector<int> shown;
  // Watches for a change of the count instead of counting frames, so the pace of fire does not
  // enter into the result.
  std::int32_t last = gun.currentammo;
  while (gun.currentammo > 0) {
    frames(1);
    if (gun.currentammo != last) {
      last = gun.currentammo;
      // Let go with the last round, so no refused shot shows a round again.
      if (last == 0) release();
      // The display of a tick runs before its shot, so a new count shows one frame later. The fire
      // clip is still playing then, so no second shot slips in between.
      frames(1);
      shown.push_back(shownCount(gun));
    }
  }
  // One entry for each count from 19 down to 0: thirteen eights for 19 to 7, then 7 for a count of
  // 6, down to 2 for a count of 1, and nothing at 0.
  const std::vector<int> expected = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 6, 5, 4, 3, 2, 0};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(saved(), 0);
}

TEST_F(MachineGunTest, AShotRefusedWhileAClipPlaysShowsTheRoundNextInLine) {
  // An emptied belt refilled to five by the last of the reserve: all rounds
  // hidden, bullet6 next in line.
  machinegunGP& gun = spawnGun(0, 5);
  // The display sees the saved count of 0 in this first frame and hides the belt. The reload then
  // brings 5, which is too few to show it again.
  frames(1);
  EXPECT_EQ(shownRounds(gun), "00000000");
  settle();
  ASSERT_EQ(gun.currentammo, 5);
  ASSERT_TRUE(gun.nextbullet == &*gun.bullet6);
  EXPECT_EQ(shownRounds(gun), "00000000");

  press(kTriggerOffset);
  frames(1);
  EXPECT_EQ(gun.currentammo, 4);
  EXPECT_EQ(shownRounds(gun), "00000000") << "the accepted shot takes bullet6 away";
  // The display now reads 4 loaded and makes bullet5 next. The trigger is still held, so the
  // refused shot that follows shows that one round.
  frames(1);
  EXPECT_TRUE(gun.nextbullet == &*gun.bullet5);
  EXPECT_EQ(shownRounds(gun), "00001000") << "held through the fire clip, bullet5 shows alone";
  frames(19);
  EXPECT_EQ(shownRounds(gun), "00001000");
  // This is the 22nd frame of the touch. The first shot fell in the 1st, so the shots are 21
  // frames apart, and the accepted one hides the round shown in between.
  frames(1);
  EXPECT_EQ(gun.currentammo, 3);
  EXPECT_EQ(shownRounds(gun), "00000000");
  frames(1);
  EXPECT_EQ(shownRounds(gun), "00010000");
}

// Two things choose the short motion: 1 to 6 rounds on the belt, or a reserve of 5 or less. A belt
// at 0 or below takes the full motion unless the reserve is that low.
TEST_F(MachineGunTest, TheReloadTakesTheShortMotionForANearlyEmptyBeltOrALowReserve) {
  struct Case {
    std::int32_t loaded;
    std::int32_t reserve;
    bool isShort;
  };
  // The rows stand on both sides of each edge: 6 and 7 loaded, 1 and 0 loaded, and a reserve of 5
  // and 6 behind a full belt.
  const Case cases[] = {
      {3, 200, true},  {0, 200, false},  {15, 4, true}, {1, 200, true}, {6, 200, true},
      {7, 200, false}, {-1, 200, false}, {20, 5, true}, {20, 6, false}, {0, 5, true},
  };
  machinegunGP& gun = spawnGun(20);
  settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.loaded) + " loaded, reserve " + std::to_string(c.reserve));
    gun.currentammo = c.loaded;
    gun.ammo = c.reserve;
    gun.reload();
    ASSERT_TRUE(gun.isreloading) << "it reloads with rounds left on the belt, firing none";
    EXPECT_EQ(gun.myanimation->current(), c.isShort ? &reload2 : &assets.reload);
    EXPECT_EQ(gun.myAudioSource->clip, c.isShort ? &reload2Sound : &assets.reloading);
    EXPECT_FALSE(gun.fireAudioSource->isPlaying());
    // Long enough for the 2 s motion as well, so that the next row's call does not meet a clip
    // still playing.
    frames(201);
    ASSERT_FALSE(gun.isreloading);
  }
}

// Follows one full reload through three moments: the rounds move in the 71st frame, the belt shows
// them in the 72nd, and the gun is free again in the 201st.
TEST_F(MachineGunTest, ATwoSecondReloadRefillsAtSevenTenthsAndTakesInputAgainAtTwo) {
  machinegunGP& gun = spawnGun(20, 75);
  settle();
  EXPECT_EQ(gun.ammo, 55) << "the activation reload paid for its 20";
  gun.currentammo = 0;
  gun.reload();
  ASSERT_EQ(gun.myanimation->current(), &assets.reload);
  // Begun between frames: the frame 0.7 s on is the 71st.
  frames(70);
  EXPECT_EQ(gun.currentammo, 0);
  EXPECT_EQ(shownRounds(gun), "00000000");
  frames(1);
  EXPECT_EQ(gun.currentammo, 20);
  // The reserve goes from 75 to 55 with the activation reload and to 35 with this one.
  EXPECT_EQ(gun.ammo, 35);
  frames(1);
  EXPECT_EQ(shownRounds(gun), "11111111");

  // Pressed early on purpose: the touch is held through the rest of the reload, and the first shot
  // falls in the frame after it ends.
  press(kTriggerOffset);
  frames(128);
  EXPECT_TRUE(gun.isreloading);
  EXPECT_EQ(gun.currentammo, 20) << "touches do not reach the trigger while it reloads";
  frames(1);
  EXPECT_FALSE(gun.isreloading);
  frames(1);
  EXPECT_EQ(gun.currentammo, 19);
  EXPECT_EQ(saved(), 19) << "the reload's rounds reach the store with the next shot";
}

// A range machine gun reloads on activation even with a full belt. The refill replaces the count
// instead of topping it up, so loaded rounds are lost while the reserve still pays for the new
// ones.
TEST_F(MachineGunTest, BecomingActiveBeginsAReloadWhateverIsLoadedAndNeverFires) {
  machinegunGP& gun = spawnGun(30, 45);
  EXPECT_EQ(gun.currentammo, 30) << "the saved rounds are read before the activation step";
  EXPECT_TRUE(gun.isreloading);
  frames(1);
  EXPECT_FALSE(gun.myAudioSource->isPlaying()) << "the ready step silences it";
  frames(70);
  EXPECT_EQ(gun.currentammo, 20) << "min(clipSize, reserve): the 30 on the belt are dropped";
  EXPECT_EQ(gun.ammo, 25);
  EXPECT_EQ(saved(), 30) << "saved only by the next shot";
  // Lets the motion run out first, since an activation begins its reload with no clip playing.
  settle();

  gun.object().setActive(false);
  gun.object().setActive(true);
  EXPECT_TRUE(gun.isreloading) << "every activation with no clip playing reloads again";
  frames(71);
  EXPECT_EQ(gun.currentammo, 20);
  // The second activation takes 20 from the 25 that were left, though the belt already held 20.
  EXPECT_EQ(gun.ammo, 5);
  EXPECT_EQ(heard.times("shot"), 0);
  EXPECT_EQ(casings(), 0);
}

// Deactivation stops the reload in its 30th frame, well before the refill, and leaves isreloading
// set. The next activation has to clear that state, or the gun would stay locked.
TEST_F(MachineGunTest, AReloadCutShortByDeactivationDoesNotLockTheGun) {
  machinegunGP& gun = spawnGun(0);
  frames(30);
  gun.object().setActive(false);
  ASSERT_TRUE(gun.isreloading);
  frames(300);
  EXPECT_EQ(gun.currentammo, 0) << "the cut reload moved nothing";

  gun.object().setActive(true);
  EXPECT_TRUE(gun.isreloading) << "back at rest, then the activation's reload begins";
  frames(71);
  EXPECT_EQ(gun.currentammo, 20);
  frames(130);
  EXPECT_FALSE(gun.isreloading);
  EXPECT_TRUE(gun.canaim);
  EXPECT_FALSE(gun.muzzle->activeSelf());
}

// With nothing loaded and nothing in reserve, the gun compares the fire axis with a threshold that
// lies between 0.1 and 0.5. Above it the gun clicks and locks the reload; below it the reload is
// unlocked again.
TEST_F(MachineGunTest, TotallyEmptyItReadsTheFireAxisAlone) {
  machinegunGP& gun = spawnGun(0, 0);
  settle();
  ASSERT_FALSE(gun.isreloading);
  // Drops what was heard during the activation, so the counts below start from zero.
  heard.heard.clear();

  // A light pull of the axis is no input: no click, and it may reload again.
  world.input().setFireAxis(0.1f);
  frames(1);
  EXPECT_FALSE(gun.canfire);
  EXPECT_TRUE(gun.canreload);
  EXPECT_EQ(heard.times("empty"), 0);

  // Pulled, it clicks on the frames on which the 0.05 s click has ended.
  world.input().setFireAxis(0.5f);
  frames(1);
  EXPECT_FALSE(gun.canreload);
  EXPECT_EQ(heard.times("empty"), 1);
  frames(4);
  EXPECT_EQ(heard.times("empty"), 1);
  frames(2);
  EXPECT_EQ(heard.times("empty"), 2);
  EXPECT_FALSE(gun.canreload);
  EXPECT_EQ(heard.times("shot"), 0);

  world.input().setFireAxis(0.0f);
  frames(1);
  EXPECT_TRUE(gun.canreload);
}

// Pins the order of steps within one tick: the K key, then the display, then the check for an
// empty belt. If the check came before the key, it would see 0 rounds and begin a reload.
TEST_F(MachineGunTest, KComesFirstSoTheSameTickShowsTheRefilledBeltAndAsksNoReload) {
  machinegunGP& gun = spawnGun(20);
  settle();
  // An emptied belt whose reload has not begun yet.
  gun.currentammo = 0;
  // Holds back the reload that an empty belt with a reserve would otherwise begin in the next
  // frame.
  gun.canreload = false;
  frames(1);
  ASSERT_EQ(shownRounds(gun), "00000000");
  ASSERT_FALSE(gun.isreloading);
  gun.canreload = true;
  // A clip size other than 20 proves that K fills up to clipSize. Unlike a timed reload, it also
  // saves the count at once.
  gun.clipSize = 30;
  world.input().keyDown(kReloadKey);
  frames(1);
  world.input().keyUp(kReloadKey);
  EXPECT_EQ(gun.currentammo, 30);
  EXPECT_EQ(saved(), 30);
  EXPECT_EQ(shownRounds(gun), "11111111") << "the display ran after K in the same tick";
  EXPECT_FALSE(gun.isreloading) << "the empty step of the same tick saw a full belt";
}

// The belt box starts a reload even with 20 rounds loaded, where the range shooter and the
// revolver would fire on the same kind of touch.
TEST_F(MachineGunTest, ATouchOnTheBeltBoxReloadsALoadedGunAndFiresNothing) {
  machinegunGP& gun = spawnGun(20);
  settle();
  press(kMagazineOffset);
  frames(1);
  release();
  EXPECT_EQ(gun.hit.tag, kGunReloadTag);
  EXPECT_TRUE(gun.isreloading);
  EXPECT_EQ(gun.currentammo, 20);
  EXPECT_EQ(heard.times("shot"), 0);
}

TEST_F(MachineGunTest, TheShotPitchSpreadsOverPointNineToOnePointOne) {
  machinegunGP& gun = spawnGun(20);
  settle();
  // The gun refers to this clip, so the change reaches it after the spawn. A clip of no length
  // lets a shot pass in every frame.
  assets.fire.length = 0.0f;
  gun.currentammo = 1000;
  // Both start outside the expected range, so the first shot replaces them.
  float lowest = 2.0f;
  float highest = 0.0f;
  for (int shot = 0; shot < 200; ++shot) {
    gun.fire();
    lowest = std::min(lowest, gun.fireAudioSource->pitch);
    highest = std::max(highest, gun.fireAudioSource->pitch);
    frames(1);
  }
  // Proves that none of the 200 shots was refused, so the extremes come from 200 pitches. Spread
  // evenly, a tenth of them would fall within 0.02 of either end.
  EXPECT_EQ(gun.currentammo, 800);
  EXPECT_GE(lowest, 0.9f);
  EXPECT_LT(lowest, 0.92f);
  EXPECT_LE(highest, 1.1f);
  EXPECT_GT(highest, 1.08f) << "twice the spread of the other guns";
}

// The order is part of what is checked: the whole list is compared, so a field that is added,
// moved or renamed fails here until the list follows.
TEST_F(MachineGunTest, ItsRecordListsItsFieldsInOrderAndNeedsEveryReference) {
  const std::vector<std::string> order = {
      "speed",         "GunNum",        "myAudioSource",   "fireAudioSource",
      "emptySound",    "fireSound",     "readySound",      "reloadSound",
      "reload2Sound",  "bullet1",       "bullet2",         "bullet3",
      "bullet4",       "bullet5",       "bullet6",         "bullet7",
      "bullet8",       "nextbullet",    "projectilecount", "inaccuracy",
      "spreadNormal",  "spreadAim",     "force",           "damage",
      "range",         "smoothdamping", "recoil",          "fireAnim",
      "fireAnimSpeed", "reload2Anim",   "reloadAnim",      "readyAnim",
      "hideAnim",      "shell",         "shellPos",        "shellejectdelay",
      "ammo",          "currentammo",   "clipSize",        "muzzle",
      "muzzlesmoke",   "canaim",        "canfire",         "canreload",
      "retract",       "isreloading",   "myanimation",     "hit"};
  const std::vector<std::string> internal = {"nextbullet",  "inaccuracy",  "canaim",
                                             "canfire",     "canreload",   "retract",
                                             "isreloading", "myanimation", "hit"};
  // Besides collecting the names, it checks for each field that level data may set it exactly when
  // it is not in the internal list.
  auto names = [&internal](const ComponentType& type) {
    std::vector<std::string> out;
    for (const FieldInfo& f : type.fields) {
      out.push_back(f.name);
      const bool isInternal = std::find(internal.begin(), internal.end(), f.name) != internal.end();
      EXPECT_EQ(f.designer, !isInternal) << f.name;
    }
    return out;
  };
  // The gallery gun has the same record without GunNum and hit: it has no rounds key to name and
  // fires without a ray.
  std::vector<std::string> showcase = order;
  std::erase(showcase, "GunNum");
  std::erase(showcase, "hit");
  EXPECT_EQ(names(kinds.of<machinegunGP>()), order);
  EXPECT_EQ(names(kinds.of<machinegunGS>()), showcase);
  EXPECT_NE(kinds.of<machinegunGP>().operation("reloadbullets"), nullptr);
  EXPECT_EQ(kinds.of<machinegunGS>().operation("reloadbullets"), nullptr);

  const auto fresh = kinds.of<machinegunGS>().make();
  const auto& gun = static_cast<const machinegunGS&>(*fresh);
  EXPECT_FLOAT_EQ(gun.recoil, 5.0f);
  EXPECT_FLOAT_EQ(gun.smoothdamping, 2.0f);
  EXPECT_FLOAT_EQ(gun.inaccuracy, 0.02f);
  EXPECT_EQ(gun.clipSize, 20);
  EXPECT_TRUE(gun.nextbullet == nullptr);

  // check() answers with an empty text for a complete gun and names the field once a required
  // reference is cleared.
  machinegunGP& built = spawnGun(20);
  EXPECT_EQ(built.check(), "");
  built.bullet5 = nullptr;
  EXPECT_EQ(built.check(), "'bullet5' is required");
}

/// The gallery's machine gun: a 0.15 s fire clip, so that every call every
/// 0.2 s shoots.
class MachineGunShowcaseTest : public MachineGunTest {
 protected:
  // At the fire speed of 1.1, a length of 0.165 lasts 0.15 s. That is shorter than the 0.2 s
  // between the timed calls, so no call meets the clip of the shot before.
  MachineGunShowcaseTest() { assets.fire.length = 0.165f; }

  machinegunGS& show(int reserve) {
    // The template is kept in the fixture for as long as the test runs, and its callback fits the
    // belt and the reserve.
    templates.push_back(
        std::make_unique<ShowcaseTemplate<machinegunGS>>(assets, [this, reserve](machinegunGS& g) {
          fitBelt(world, g, reload2, reload2Sound);
          g.ammo = reserve;
        }));
    const Template& t = *templates.back();
    shownAt = world.now();
    return *world.clone(t, t.position(), t.rotation()).get<machinegunGS>();
  }
  /// Shots that took a round, by the frame's time from showing, until `until` s.
  std::vector<Micros> shotTimes(machinegunGS& gun, double until) {
    // Times count from the showing and not from this call, so a second call carries on where the
    // first stopped. A rise of the count is a refill and is not listed.
    std::vector<Micros> shots;
    std::int32_t before = gun.currentammo;
    while (world.now() - shownAt < toMicros(until)) {
      const Micros at = world.now() - shownAt;
      world.step(kFrame);
      if (gun.currentammo < before) shots.push_back(at);
      before = gun.currentammo;
    }
    return shots;
  }

  std::vector<std::unique_ptr<Template>> templates;
  Micros shownAt = 0;
};

TEST_F(MachineGunShowcaseTest, ItFiresEveryFifthOfASecondAndIgnoresK) {
  machinegunGS& gun = show(200);
  EXPECT_TRUE(gun.isreloading) << "becoming active reloads";
  EXPECT_EQ(gun.currentammo, 20);
  const auto early = shotTimes(gun, 0.99);
  EXPECT_TRUE(early.empty());
  world.input().keyDown(kReloadKey);
  const auto shots = shotTimes(gun, 2.0);
  std::vector<Micros> expected;
  // Gives 1.0, 1.2, 1.4, 1.6 and 1.8. The shot due at 2.0 is left out because shotTimes() stops
  // before its limit.
  for (int i = 0; i < 5; ++i) expected.push_back(toMicros(1.0 + 0.2 * i));
  EXPECT_EQ(shots, expected);
  EXPECT_EQ(gun.pendingCalls("fire"), 1) << "K added no chain";
  EXPECT_EQ(gun.clipSize, 20);
}

TEST_F(MachineGunShowcaseTest, AHeldFireInputFiresItAndTheChainsItAddsAreBounded) {
  machinegunGS& gun = show(200);
  shotTimes(gun, 2.3);  // the activation reload is over
  world.input().pointerDown({5.0f, 5.0f});
  const auto shots = shotTimes(gun, 2.75);
  EXPECT_EQ(shots.size(), 3u) << "one as each 0.15 s fire clip ends, without a ray";
  // Held input adds further chains of timed calls, and the scheduler's limit per name stops their
  // growth. Deactivation drops them all.
  EXPECT_EQ(gun.pendingCalls("fire"), Scheduler::kMaxPendingPerName);
  world.input().pointerUp();
  gun.object().setActive(false);
  EXPECT_EQ(gun.pendingCalls("fire"), 0);
}

// The activation reload takes the whole reserve of 20, so there is no second refill. The timed
// calls go on for 30 s and carry the count far below zero, while the reserve stays at 0.
TEST_F(MachineGunShowcaseTest, ItNeverRefillsItsReserveAndShootsBelowZeroOnceItIsSpent) {
  machinegunGS& gun = show(20);
  std::int32_t lowest = gun.currentammo;
  bool shortReload = false;
  while (world.now() - shownAt < toMicros(30.0)) {
    world.step(kFrame);
    lowest = std::min(lowest, gun.currentammo);
    // Remembers the short clip if it plays in even one frame, since a look at the end alone would
    // miss it.
    shortReload = shortReload || gun.myanimation->current() == &reload2;
    ASSERT_GE(gun.ammo, 0);
  }
  EXPECT_EQ(gun.ammo, 0) << "no refill to 2000";
  EXPECT_FALSE(gun.canfire);
  EXPECT_LT(lowest, -50) << "the timed calls keep shooting an empty belt";
  EXPECT_FALSE(shortReload) << "the reserve was spent by the activation's reload";
  EXPECT_EQ(shownRounds(gun), "00000000");
}

}  // namespace
}  // namespace gunsim
