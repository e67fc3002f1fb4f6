/*
 * Checks a revolver whose reload is a chain of clips: the cylinder opens, one clip runs for each
 * chamber, and it shuts again. The tests step a world 0.01 s at a time and read the loaded count,
 * the reserve, the rounds shown and the clip playing. While a chamber's clip runs, bulletactivator
 * is one ahead of currentammo, because the round is shown at the start of the step and counted at
 * its end. Table cases get a world and store of their own, so one case cannot leave rounds,
 * objects or log lines for the next.
 */
#include "firearms/revolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "firearms/revolver_gp.h"
#include "firearms/revolver_gs.h"
#include "tests/firearms/gun_rig.h"

namespace gunsim {
namespace {

using testing::buildGun;
using testing::kFrame;
using testing::kGunAt;
using testing::kMagazineOffset;
using testing::kTriggerOffset;
using testing::pixelOf;
using testing::sound;

// Names the rounds key, which spawnRange() writes before the spawn and saved() reads afterwards.
constexpr int kGunNum = 4;

/// Where the cylinder stands when swung out, and shut (the closing clip's end).
const glm::vec3 kSwungOut{0.0f, 0.0f, -80.0f};
// No turn at all, so the rotation of a shut cylinder is the identity, which a later test relies
// on.
const glm::vec3 kShut{0.0f, 0.0f, 0.0f};

/// The revolver's own clips and sounds. Every chamber clip has a length of
/// its own, so that a wait on the wrong clip shows: chamber n lasts
/// 0.1 + 0.01·n s. Opening 0.5 s (cases drop at 0.3 s), closing 0.4 s.
struct RevolverAssets {
  // Chamber 5 lasts 0.15 s and chamber 1 lasts 0.11 s. The clip's name ends in the chamber's
  // number, from which the reload test works out its times.
  RevolverAssets() {
    for (int n = 1; n <= 6; ++n) {
      chambers[n - 1] = AnimClip{"reloadB" + std::to_string(n), 0.1f + 0.01f * n, {}};
    }
  }
  // The turn is over at 0.3 s and the cylinder then rests until 0.5 s, so the cases drop at 0.6 of
  // the clip and the first chamber step follows at its end.
  AnimClip opening{"toreload", 0.5f, {{"Cylinder", {0.0f, 0.3f}, {}, {kShut, kSwungOut}}}};
  AnimClip closing{"reloadlast", 0.4f, {{"Cylinder", {0.0f, 0.4f}, {}, {kSwungOut, kShut}}}};
  std::array<AnimClip, 6> chambers;
  Sound swingOut = sound("swing_out", 0.3f);
  Sound chamberIn = sound("chamber_in", 0.1f);
  Sound swingShut = sound("swing_shut", 0.3f);
};

/// Gives a laid-out gun its cylinder: six rounds below "Cylinder", the
/// opening, chamber and closing clips held by its player, and their sounds.
template <class Gun>
void fitCylinder(World& world, Gun& gun, const RevolverAssets& r) {
  // The template keyword is needed because the type of gun.object() depends on Gun.
  auto& player = *gun.object().template get<AnimationPlayer>();
  Object& cylinder = gun.object().addChild(world.make("Cylinder"));
  // Pointers to the fields let one loop fill all six. Index i stands for bullet i + 1 and its
  // chamber clip, not for the order of loading.
  std::array<Ref<Object>*, 6> rounds{&gun.bullet1, &gun.bullet2, &gun.bullet3,
                                     &gun.bullet4, &gun.bullet5, &gun.bullet6};
  std::array<const AnimClip**, 6> clips{&gun.reloadB1Anim, &gun.reloadB2Anim, &gun.reloadB3Anim,
                                        &gun.reloadB4Anim, &gun.reloadB5Anim, &gun.reloadB6Anim};
  for (std::size_t i = 0; i < 6; ++i) {
    *rounds[i] = &cylinder.addChild(world.make("bullet" + std::to_string(i + 1)));
    *clips[i] = &r.chambers[i];
    player.addClip(r.chambers[i]);
  }
  gun.toreloadAnim = &r.opening;
  gun.reloadlastAnim = &r.closing;
  player.addClip(r.opening);
  player.addClip(r.closing);
  gun.toreloadSound = &r.swingOut;
  gun.reloadonceSound = &r.chamberIn;
  gun.reloadlastSound = &r.swingShut;
  // A range revolver is refused with a clip size it has no chambers for, so the six rounds and
  // this number belong together.
  gun.clipSize = 6;
}

/// Each case of a table runs on a bench of its own: a world with a main camera
/// to cast touches from and a store of its own.
struct Bench {
  explicit Bench(Kinds& kinds) : world(kinds, prefs) {
    testing::spawnCamera(world);
    world.log().setEcho(false);
  }
  // Declared before the world, which is built on it: the store is ready first and is destroyed
  // last.
  MemoryPrefs prefs;
  World world;
};

// Holds one bench at a time. The clips, sounds and kinds belong to the fixture and serve whichever
// bench is current.
class RevolverTest : public ::testing::Test {
 protected:
  /// Clears the bench for the next case.
  void freshBench() { bench = std::make_unique<Bench>(kinds); }
  // Always the current bench's world. freshBench() destroys the one before it, so a gun or object
  // from an earlier case must not be used afterwards.
  World& world() { return bench->world; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world().step(kFrame);
  }
  int casings() {
    int n = 0;
    for (Object* o : world().topLevel()) n += o->name() == "Casing" ? 1 : 0;
    return n;
  }

  /// A range revolver whose rounds key holds `saved`, with `reserve` rounds.
  revolverGP& spawnRange(int saved, int reserve = 200) {
    // Has to come before the spawn, since the gun reads its saved rounds on becoming active.
    bench->prefs.setInt(gunBulletsKey(kGunNum), saved);
    auto built = buildGun<revolverGP>(world(), assets, "Revolver");
    auto& gun = *built->get<revolverGP>();
    fitCylinder(world(), gun, revolver);
    gun.GunNum = kGunNum;
    gun.ammo = reserve;
    world().spawn(std::move(built));
    return gun;
  }

  /// A gallery revolver, cloned before the first frame.
  revolverGS& spawnShowcase() {
    auto built = testing::layOutGun<revolverGS>(world(), assets, "Gun");
    auto& gun = *built->get<revolverGS>();
    fitCylinder(world(), gun, revolver);
    world().spawn(std::move(built));
    return gun;
  }

  /// The chambers whose rounds are shown, by number.
  template <class Gun>
  static std::vector<int> shown(const Gun& gun) {
    // Lists chambers by number and not in the order they fill, so two loaded rounds read as 5, 6.
    std::vector<int> out;
    const std::array<Object*, 6> rounds{gun.bullet1.get(), gun.bullet2.get(), gun.bullet3.get(),
                                        gun.bullet4.get(), gun.bullet5.get(), gun.bullet6.get()};
    for (int n = 1; n <= 6; ++n) {
      if (rounds[n - 1]->activeSelf()) out.push_back(n);
    }
    return out;
  }

  /// Frames until a reload has begun, then until it has ended; records every
  /// clip that starts on the way and when the loaded count rises, in seconds
  /// from the frame in which the reload began.
  struct Reload {
    std::vector<std::string> clips;
    std::vector<double> rises;
    double ended = 0.0;
  };
  // Must be called no later than right after the frame in which the reload began, or its times
  // would count from too late a frame.
  Reload watchReload(Firearm& gun) {
    Reload seen;
    for (int i = 0; i < 1000 && !gun.isreloading; ++i) frames(1);
    // The clock already stands one frame past the one that began the reload, so a frame is taken
    // off again.
    const Micros began = world().now() - kFrame;
    const AnimClip* last = nullptr;
    std::int32_t count = gun.currentammo;
    seen.clips.push_back(gun.myanimation->current()->name);
    last = gun.myanimation->current();
    while (gun.isreloading) {
      const Micros at = world().now();
      frames(1);
      const AnimClip* now = gun.myanimation->current();
      // A clip is listed when it differs from the frame before, and a frame without a clip is
      // passed over. Following clips need to be different ones to be told apart, as those of the
      // chambers are.
      if (now != nullptr && now != last) seen.clips.push_back(now->name);
      last = now;
      // The time is that of the frame's start, read before the step. A drop of the count is a shot
      // and is not listed.
      if (gun.currentammo > count) seen.rises.push_back(toSeconds(at - began));
      count = gun.currentammo;
      // Overwritten in each frame, so the value that stays is that of the frame in which the
      // reload ended.
      seen.ended = toSeconds(at - began);
    }
    return seen;
  }

  void press(const glm::vec3& offset) {
    world().input().pointerDown(pixelOf(world(), kGunAt + offset));
  }
  void release() { world().input().pointerUp(); }
  int saved() const { return bench->prefs.getInt(gunBulletsKey(kGunNum)); }
  // Holds the key for a single frame, so that a later frame does not refill the cylinder again.
  void pressK() {
    world().input().keyDown(kReloadKey);
    frames(1);
    world().input().keyUp(kReloadKey);
  }

  Kinds kinds;
  testing::GunAssets assets;
  RevolverAssets revolver;
  // Declared last, so it is destroyed first: the guns refer to the clips and sounds above and must
  // not outlive them.
  std::unique_ptr<Bench> bench = std::make_unique<Bench>(kinds);
};

// The chambers fill in the order 5, 6, 3, 4, 2, 1. The test sets the number of shown rounds by
// hand on a loaded gun, so no reload changes it in between.
TEST_F(RevolverTest, TheCylinderShowsTheChambersInTheOrderTheyFill) {
  struct Case {
    std::int32_t activator;
    std::vector<int> shown;
  };
  const std::vector<Case> table = {
      {0, {}},
      {1, {5}},
      {2, {5, 6}},
      {3, {3, 5, 6}},
      {4, {3, 4, 5, 6}},
      {5, {2, 3, 4, 5, 6}},
      {6, {1, 2, 3, 4, 5, 6}},
  };
  revolverGP& gun = spawnRange(6);
  for (const Case& c : table) {
    gun.bulletactivator = c.activator;
    frames(1);
    EXPECT_EQ(shown(gun), c.shown) << "bulletactivator " << c.activator;
  }
  // Runs after the row of six, so "nothing changes" means that the full cylinder stays shown.
  for (std::int32_t outside : {-1, 7}) {
    gun.bulletactivator = outside;
    frames(1);
    EXPECT_EQ(shown(gun), (std::vector<int>{1, 2, 3, 4, 5, 6})) << outside << " changes nothing";
  }
}

TEST_F(RevolverTest, LevelDataIsRefusedForACylinderItCannotHoldOrAReferenceItUses) {
  struct Case {
    const char* what;
    // Alters one thing on a complete gun, so the message from check() can only come from that
    // change.
    std::function<void(revolverGP&)> spoil;
    std::string why;  // "" when accepted
  };
  const std::vector<Case> table = {
      {"as laid out", [](revolverGP&) {}, ""},
      {"seven rounds", [](revolverGP& g) { g.clipSize = 7; }, "'clipSize' is 7"},
      {"no rounds", [](revolverGP& g) { g.clipSize = 0; }, "'clipSize' is 0"},
      {"no third round", [](revolverGP& g) { g.bullet3 = nullptr; }, "'bullet3' is required"},
      {"no closing clip", [](revolverGP& g) { g.reloadlastAnim = nullptr; }, "'reloadlastAnim'"},
  };
  for (const Case& c : table) {
    freshBench();
    revolverGP& gun = spawnRange(6);
    // Makes sure the two optional references really are empty, which gives the accepted first row
    // its meaning.
    ASSERT_EQ(gun.reloadonceAnim, nullptr);
    ASSERT_EQ(gun.meleeweapon, nullptr);
    c.spoil(gun);
    const std::string why = gun.check();
    if (c.why.empty()) {
      EXPECT_EQ(why, "") << c.what << ": the clip it never plays and the melee weapon may be none";
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
  }
  // The limit of six holds for the range gun's level data. The gallery gun passes with 20.
  revolverGS& gallery = spawnShowcase();
  gallery.clipSize = 20;
  EXPECT_EQ(gallery.check(), "") << "a gallery gun's clip size follows its six rounds";
}

// The reserve ends the chain as well as a full cylinder does: with 3 rounds it runs chambers 5, 6
// and 3, then closes with the other three empty.
TEST_F(RevolverTest, AReloadOpensLoadsChamberByChamberWhileTheReserveLastsAndCloses) {
  struct Case {
    int reserve;
    std::vector<std::string> clips;
    std::int32_t loaded, left;
    std::vector<int> shown;
  };
  const std::vector<Case> table = {
      {200,
       {"toreload", "reloadB5", "reloadB6", "reloadB3", "reloadB4", "reloadB2", "reloadB1",
        "reloadlast"},
       6,
       194,
       {1, 2, 3, 4, 5, 6}},
      {3, {"toreload", "reloadB5", "reloadB6", "reloadB3", "reloadlast"}, 3, 0, {3, 5, 6}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(::testing::Message() << "reserve " << c.reserve);
    freshBench();
    revolverGP& gun = spawnRange(0, c.reserve);
    frames(1);
    EXPECT_EQ(shown(gun), (std::vector<int>{1, 2, 3, 4, 5, 6})) << "full until the cylinder opens";

    const Reload seen = watchReload(gun);
    EXPECT_EQ(seen.clips, c.clips);
    // Each count rises as its chamber clip ends: from 0.5 s, chamber by chamber.
    std::vector<double> rises;
    double at = 0.5;
    // Skips the first and last clips, which open and close the cylinder and load nothing. The
    // counts rise at 0.65, 0.81, 0.94, 1.08, 1.20 and 1.31 s, and the closing ends at 1.71 s. With
    // a reserve of 3 it ends at 0.94 + 0.4 = 1.34 s.
    for (std::size_t i = 1; i + 1 < c.clips.size(); ++i) {
      at += 0.1 + 0.01 * (c.clips[i].back() - '0');
      rises.push_back(at);
    }
    ASSERT_EQ(seen.rises.size(), rises.size());
    for (std::size_t i = 0; i < rises.size(); ++i) EXPECT_NEAR(seen.rises[i], rises[i], 1e-6);
    EXPECT_NEAR(seen.ended, at + 0.4, 1e-6) << "the closing clip's whole length";
    EXPECT_EQ(gun.currentammo, c.loaded);
    EXPECT_EQ(gun.ammo, c.left);
    EXPECT_EQ(gun.bulletactivator, c.loaded);
    frames(1);
    EXPECT_EQ(shown(gun), c.shown);
    EXPECT_TRUE(gun.canaim);
    EXPECT_EQ(saved(), 0) << "a reload is saved only by the next shot";
  }
}

// The spent cases leave with the reload and not with the shots. Two rounds were fired, yet six
// cases fall, one for each chamber.
TEST_F(RevolverTest, AShotThrowsNoCaseAndTheOpenedCylinderDropsAllSixAtOnceWithoutAPush) {
  revolverGP& gun = spawnRange(2);
  frames(31);  // the ready motion has ended
  press(kTriggerOffset);
  frames(1);
  EXPECT_EQ(gun.currentammo, 1);
  EXPECT_EQ(saved(), 1);
  EXPECT_TRUE(gun.muzzle->activeSelf());
  EXPECT_EQ(gun.myanimation->current(), &assets.fire);
  // The next shot comes 21 frames after the first: 20 for the 0.2 s clip and one more in which its
  // end is seen.
  frames(21);
  EXPECT_EQ(gun.currentammo, 0) << "held, it fires again once the fire clip ends";
  EXPECT_EQ(casings(), 0) << "the spent cases stay in the cylinder";
  EXPECT_EQ(shown(gun), (std::vector<int>{1, 2, 3, 4, 5, 6})) << "a shot leaves the display";
  release();

  for (int i = 0; i < 100 && !gun.isreloading; ++i) frames(1);
  ASSERT_TRUE(gun.isreloading);
  EXPECT_EQ(gun.myAudioSource->clip, &revolver.swingOut);
  // Stops just short of 0.3 s into the opening, and two more frames go past it, so the drop is
  // caught between the two checks.
  frames(29);
  EXPECT_EQ(casings(), 0) << "the cases drop once the cylinder is out, at 0.6 of the opening";
  EXPECT_EQ(shown(gun).size(), 6u);
  frames(2);
  EXPECT_EQ(casings(), 6);
  EXPECT_TRUE(shown(gun).empty()) << "the display empties as the cases drop";
  for (Object* o : world().topLevel()) {
    if (o->name() != "Casing") continue;
    EXPECT_EQ(o->get<RigidBody>()->pendingForce(), glm::vec3(0.0f));
    EXPECT_EQ(o->get<RigidBody>()->pendingTorque(), glm::vec3(0.0f));
  }
  // Passes 0.5 s, the end of the opening. Round 5 is shown as its step starts, although it is
  // counted only when the step ends.
  frames(20);
  EXPECT_EQ(shown(gun), std::vector<int>{5}) << "the first chamber step shows its round";
  EXPECT_EQ(gun.myAudioSource->clip, &revolver.chamberIn);
}

// Activation plays the ready motion and leaves the 4 rounds alone, the second time as well. The
// cylinder box reloads only once the gun is empty, so here the touch fires.
TEST_F(RevolverTest, BecomingActiveNeverFiresItAndATouchOnTheCylinderFiresWhileLoaded) {
  revolverGP& gun = spawnRange(4);
  frames(31);
  EXPECT_EQ(gun.currentammo, 4);
  gun.object().setActive(false);
  frames(2);
  gun.object().setActive(true);
  frames(2);
  EXPECT_EQ(gun.currentammo, 4);
  EXPECT_FALSE(gun.fireAudioSource->isPlaying());
  press(kMagazineOffset);
  frames(1);
  EXPECT_EQ(gun.hit.tag, kGunReloadTag);
  EXPECT_EQ(gun.currentammo, 3);
  EXPECT_FALSE(gun.isreloading);
}

TEST_F(RevolverTest, KDuringAReloadFiresOnceAndTheLoadingStopsAtAFullCylinder) {
  revolverGP& gun = spawnRange(0);
  // The second step has shown its round, but one round is counted so far. This is the moment at
  // which K and the running step overlap.
  for (int i = 0; i < 100 && gun.bulletactivator != 2; ++i) frames(1);
  ASSERT_TRUE(gun.isreloading);
  ASSERT_EQ(gun.currentammo, 1) << "the second chamber step runs";
  pressK();
  EXPECT_EQ(gun.currentammo, 5) << "refilled to 6, then the ready step's reload fired one";
  EXPECT_EQ(saved(), 5);
  const int reserve = gun.ammo;
  // The running step still adds its round to the 5 and reaches 6. The chain sees a full cylinder
  // and closes, so the reserve pays for one round and the display stays at two.
  for (int i = 0; i < 300 && gun.isreloading; ++i) frames(1);
  EXPECT_EQ(gun.currentammo, 6);
  EXPECT_EQ(gun.ammo, reserve - 1) << "only the round in hand went in";
  EXPECT_EQ(gun.bulletactivator, 2) << "K leaves the display as it was";
}

TEST_F(RevolverTest, TotallyEmptyItClicksOnlyWhileHeldAndSilentAndMayReloadOnOtherFrames) {
  revolverGP& gun = spawnRange(0, 0);
  frames(40);
  EXPECT_FALSE(gun.canfire);
  EXPECT_TRUE(gun.canreload) << "not held: reloading is allowed again";
  press(kTriggerOffset);
  // Held and silent, so this frame starts the click and locks the reload. In the next one the
  // click still sounds, which is enough to unlock it.
  frames(1);
  EXPECT_TRUE(gun.myAudioSource->isPlaying()) << "the click";
  EXPECT_FALSE(gun.canreload);
  frames(1);
  EXPECT_TRUE(gun.canreload) << "held while the click still sounds";
  EXPECT_FALSE(gun.fireAudioSource->isPlaying());
  release();
  // Two rounds in reserve are enough: the gun is no longer totally empty, and the frame tick
  // begins a reload.
  gun.pickAmmo(2);
  frames(1);
  EXPECT_TRUE(gun.isreloading) << "a picked-up reserve reloads the spent cylinder";
}

// A step cut short has shown a round that never went in, so the display is one ahead of the count.
// The next activation brings it back to the count, with the cylinder shut and no clip playing.
TEST_F(RevolverTest, AChamberStepCutShortIsPutBackAtRestOnTheNextActivation) {
  for (bool loadedBefore : {false, true}) {
    SCOPED_TRACE(loadedBefore ? "cut in the third chamber step" : "cut in the first");
    freshBench();
    revolverGP& gun = spawnRange(0);
    const std::int32_t steps = loadedBefore ? 3 : 1;
    for (int i = 0; i < 200 && gun.bulletactivator != steps; ++i) frames(1);
    ASSERT_TRUE(gun.isreloading);
    gun.object().setActive(false);
    frames(100);
    // Cut in the third step, two rounds are in; cut in the first, none.
    EXPECT_EQ(gun.currentammo, steps - 1) << "the cut step put no round in";

    gun.object().setActive(true);
    EXPECT_FALSE(gun.isreloading);
    EXPECT_TRUE(gun.canaim);
    EXPECT_EQ(gun.bulletactivator, gun.currentammo);
    EXPECT_FALSE(gun.myanimation->isPlaying());
    const glm::quat cylinder = world().findNamed("Revolver")->find("Cylinder")->localRotation();
    // A quaternion and its negative are the same turn, hence the absolute value. A cylinder still
    // swung out by 80 degrees would give cos 40°, about 0.77, instead of 1.
    EXPECT_NEAR(std::abs(cylinder.w), 1.0f, 1e-5f) << "the cylinder is swung shut";
    frames(1);
    EXPECT_EQ(shown(gun).size(), static_cast<std::size_t>(gun.currentammo));
    if (gun.currentammo > 0) {
      EXPECT_FALSE(gun.isreloading) << "loaded: nothing more happens";
    } else {
      EXPECT_TRUE(gun.isreloading) << "empty: the frame tick begins a new reload";
    }
  }
}

// The gallery gun begins loaded and with one chain of timed calls. Its 0.2 s shot motion ends
// before the next call 0.3 s later, so no call is refused.
TEST_F(RevolverTest, TheGalleryRevolverStartsWithSixAndCallsFireEveryThreeTenths) {
  revolverGS& gun = spawnShowcase();
  EXPECT_EQ(gun.currentammo, 6);
  EXPECT_FALSE(gun.isreloading) << "becoming active begins no reload";
  EXPECT_EQ(gun.pendingCalls("fire"), 1);
  frames(1);
  EXPECT_EQ(gun.clipSize, 6);
  std::vector<double> shots;
  std::int32_t before = gun.currentammo;
  // Stops after the fourth shot, so two of the six rounds are left and no reload disturbs the
  // times.
  while (world().now() < toMicros(2.05)) {
    const Micros at = world().now();
    frames(1);
    if (gun.currentammo < before) shots.push_back(toSeconds(at));
    before = gun.currentammo;
  }
  // The shot motion lasts 0.2 s: every call from 1 s on shoots.
  EXPECT_EQ(shots, (std::vector<double>{1.0, 1.3, 1.6, 1.9}));
  EXPECT_EQ(casings(), 0);
}

// 200 rounds are 33 times 6 with 2 left over, so the 34th reload loads two and the reserve is
// spent. The 60,000 frames are 600 s, enough to run through all of it.
TEST_F(RevolverTest, TheGalleryReserveOf200PaysFor33FullCylindersAndTwoRoundsThenRunsDry) {
  revolverGS& gun = spawnShowcase();
  int reloads = 0;
  bool was = false;
  std::int32_t lowest = gun.currentammo;
  for (int i = 0; i < 60'000; ++i) {
    frames(1);
    // Counts the moments at which a reload begins, not the frames it lasts.
    if (gun.isreloading && !was) ++reloads;
    was = gun.isreloading;
    if (reloads == 34 && !was && gun.currentammo == 2) {
      EXPECT_EQ(shown(gun), (std::vector<int>{5, 6})) << "the 34th loads the last two";
    }
    lowest = std::min(lowest, gun.currentammo);
    ASSERT_GE(gun.ammo, 0) << "never refilled, never below zero";
  }
  EXPECT_EQ(reloads, 34);
  EXPECT_EQ(gun.ammo, 0);
  EXPECT_LT(lowest, -100) << "it shoots on below zero";
  // Shots do not alter the display, so the last two rounds loaded remain shown however far the
  // count falls.
  EXPECT_EQ(shown(gun), (std::vector<int>{5, 6}));
  EXPECT_LE(gun.pendingCalls("fire"), Scheduler::kMaxPendingPerName);
}

TEST_F(RevolverTest, AHeldFireInputFiresTheGalleryRevolverAndItsChainsStayBounded) {
  revolverGS& gun = spawnShowcase();
  // At 0.4 s no timed call has come yet, so the first shot seen below comes from the touch.
  frames(40);  // the ready motion is over; the first call is at 1 s
  world().input().pointerDown({10.0f, 10.0f});
  frames(1);
  EXPECT_EQ(gun.currentammo, 5) << "a touch anywhere fires";
  // Long enough for the held input to add chains up to the scheduler's limit. Deactivation then
  // drops them, or they would go on firing a hidden gun.
  frames(300);
  EXPECT_EQ(gun.pendingCalls("fire"), Scheduler::kMaxPendingPerName);
  world().input().pointerUp();
  gun.object().setActive(false);
  EXPECT_EQ(gun.pendingCalls("fire"), 0);
}

// The chain counts chambers as well as rounds. From -3, six steps bring the count to 3 and take 6
// of the 10 picked up, leaving 4. The count is still below six then, but there is no seventh
// chamber, so the gun logs a line and closes.
TEST_F(RevolverTest, APickedUpReserveReloadsAGalleryGunShotBelowZeroFromAnEmptyCylinder) {
  revolverGS& gun = spawnShowcase();
  frames(40);
  gun.currentammo = -3;
  gun.ammo = 0;
  frames(1);
  gun.pickAmmo(10);
  const Reload seen = watchReload(gun);
  EXPECT_EQ(seen.clips.size(), 8u) << "opening, six chambers, closing";
  EXPECT_EQ(gun.currentammo, 3);
  EXPECT_EQ(gun.ammo, 4);
  EXPECT_TRUE(world().log().contains("no empty chamber follows 6 loaded"));
  frames(1);
  // The display follows the six chamber steps and not the count of 3.
  EXPECT_EQ(shown(gun).size(), 6u);
  EXPECT_FALSE(gun.isreloading) << "loaded now: no second reload";
}

}  // namespace
}  // namespace gunsim
