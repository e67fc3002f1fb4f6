/*
 * Tests the controller of the range: filling guns on the first visit, timing the hints, choosing
 * the shown gun, keeping the counter, refilling and zooming. The fixture registers a scene built
 * in code and opens it, then steps the world by fixed frames and reads the result from objects
 * found by name. Preferences carry the state that outlives a scene, so a test sets them before
 * opening to pose as a first or a later visit.
 */
#include "flow/game_play_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "firearms/generic_shooter_gp.h"
#include "firearms/range_gun.h"
#include "flow/names.h"
#include "platform/level/describe.h"
#include "platform/level/kinds.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "tests/firearms/gun_rig.h"

namespace gunsim {
namespace {

using testing::buildGun;
using testing::GunAssets;
using testing::kFrame;

/// Stands in for a range kind that comes first in the kind order.
class FakeShotgun final : public Component, public RangeGun {
 public:
  // Uses the name of a real kind, because the name decides its place in the kind order.
  static constexpr const char* kKind = "shotgunGP";
  static void describe(Describe<FakeShotgun>&) {}
  // No test here stores 99 rounds for a gun, so a counter reading "99" can only have come from
  // this class.
  std::int32_t loadedRounds() const override { return 99; }
  void reloadbullets() override { ++refills; }
  int refills = 0;
};

/// A store whose process is killed as soon as its first write returns: no
/// later write reaches the disk, which outlives the process.
class KilledAfterOneWrite final : public Prefs {
 public:
  explicit KilledAfterOneWrite(MemoryPrefs& disk) : disk_(disk) {}
  std::int32_t getInt(std::string_view key) const override { return disk_.getInt(key); }
  // Single and batch writes share one count, so a whole batch passes if it comes first and nothing
  // passes after it.
  void setInt(std::string_view key, std::int32_t value) override {
    if (writes_++ == 0) disk_.setInt(key, value);
  }
  void setInts(const PrefsValues& values) override {
    if (writes_++ == 0) disk_.setInts(values);
  }
  std::map<std::string, std::int32_t> all() const override { return disk_.all(); }

 private:
  // Not owned: the store behind it must live longer than this object.
  MemoryPrefs& disk_;
  int writes_ = 0;
};

/// Builds gun i of the range; the default is a generic shooter with GunNum i.
using GunMaker = std::function<std::unique_ptr<Object>(World&, int)>;

/// The range screen built in code: camera, guns, hints, counter, controller.
class GamePlayScriptTest : public ::testing::Test {
 protected:
  GamePlayScriptTest() { restart(); }

  /// A fresh store and world, for one row of a table.
  void restart() {
    // The world was built on a reference to `prefs`, so it goes first, before the store is
    // replaced under it.
    world.reset();
    prefs = MemoryPrefs();
    world = std::make_unique<World>(kinds, prefs);
    world->log().setEcho(false);
  }
  std::unique_ptr<Object> genericGun(World& w, int i) {
    auto gun = buildGun<genericShooterGP>(w, assets, "Gun" + std::to_string(i));
    gun->get<genericShooterGP>()->GunNum = i;
    return gun;
  }
  // Only registers the scene; nothing is built until `open`. The builder therefore captures by
  // copy, as the arguments are gone by the time it runs. `counts` holds the rounds for each gun's
  // first fill, and a test may pass its own `maker` to mix gun kinds.
  void makeScene(int guns, std::vector<std::int32_t> counts, GunMaker maker = {}) {
    if (!maker) maker = [this](World& w, int i) { return genericGun(w, i); };
    world->addScene(std::string(kGamePlayScene), [=](World& w) {
      std::vector<std::unique_ptr<Object>> tops;
      auto eye = w.make("RangeCamera");
      auto& camera = eye->add<Camera>();
      camera.main = true;
      camera.fieldOfView = 60.0f;
      auto counter = w.make("Counter");
      auto& text = counter->add<Text>();
      // A placeholder that is no number, so a counter never written to can be told apart from one
      // showing zero.
      text.text = "-";
      auto control = w.make("Range");
      auto& script = control->add<GamePlayScript>();
      script.Guncam = &camera;
      script.currentbulletcount = &text;
      script.Gun_bulletcount = counts;
      for (int i = 0; i < guns; ++i) {
        auto gun = maker(w, i);
        // The raw pointer stays good after the move below: only ownership is handed on, the object
        // stays where it is.
        script.Guns.push_back(gun.get());
        tops.push_back(std::move(gun));
      }
      for (const char* name : {"HintTrigger", "HintMagazine"}) {
        auto hint = w.make(name);
        script.Tutorials.push_back(hint.get());
        tops.push_back(std::move(hint));
      }
      tops.push_back(std::move(eye));
      tops.push_back(std::move(counter));
      tops.push_back(std::move(control));
      return tops;
    });
  }
  void open() { world->loadSceneNow(kGamePlayScene); }
  GamePlayScript& script() { return *world->findNamed("Range")->get<GamePlayScript>(); }
  Object& gun(int i) { return *world->findNamed("Gun" + std::to_string(i)); }
  Camera& camera() { return *world->findNamed("RangeCamera")->get<Camera>(); }
  const std::string& counter() { return world->findNamed("Counter")->get<Text>()->text; }
  int hintsShown() {
    return (world->findNamed("HintTrigger")->activeSelf() ? 1 : 0) +
           (world->findNamed("HintMagazine")->activeSelf() ? 1 : 0);
  }
  // Entries may be empty once their gun has been destroyed, hence the test before reading one.
  std::vector<int> shownGuns() {
    std::vector<int> shown;
    for (std::size_t i = 0; i < script().Guns.size(); ++i) {
      if (script().Guns[i] && script().Guns[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    }
    return shown;
  }
  void frames(int n, Micros dt = kFrame) {
    for (int i = 0; i < n; ++i) world->step(dt);
  }

  Kinds kinds;
  MemoryPrefs prefs;
  GunAssets assets;
  // Declared last and so destroyed first, while the kinds and preferences it refers to still
  // exist.
  std::unique_ptr<World> world;
};

TEST_F(GamePlayScriptTest, TheFirstVisitFillsEveryGunAndShowsTheHintsFrom2To5Seconds) {
  prefs.setInt(kCurrentGunKey, 1);
  makeScene(3, {12, 30, 25});
  open();
  // No frame has run yet: the fill is done while the scene opens, early enough for the shown gun
  // to read it.
  EXPECT_EQ(prefs.getInt(kFirstTimeKey), 1);
  EXPECT_EQ(prefs.getInt(gunBulletsKey(0)), 12);
  EXPECT_EQ(prefs.getInt(gunBulletsKey(1)), 30);
  EXPECT_EQ(prefs.getInt(gunBulletsKey(2)), 25);
  EXPECT_EQ(hintsShown(), 0);

  frames(1);
  EXPECT_EQ(shownGuns(), std::vector<int>{1});
  EXPECT_EQ(gun(1).get<genericShooterGP>()->currentammo, 30) << "the shown gun read its fill";
  EXPECT_EQ(counter(), "30");
  EXPECT_EQ(GamePlayScript::gps, &script());
  // The first frame runs at time 0, so frame 200 is at 1.99 s and frame 201 at 2 s; likewise frame
  // 500 is at 4.99 s and frame 501 at 5 s.
  frames(199);
  EXPECT_EQ(hintsShown(), 0) << "1.99 s";
  frames(1);
  EXPECT_EQ(hintsShown(), 2) << "2 s";
  frames(299);
  EXPECT_EQ(hintsShown(), 2) << "4.99 s";
  frames(1);
  EXPECT_EQ(hintsShown(), 0) << "5 s";
}

TEST_F(GamePlayScriptTest, AKillAsTheFirstVisitsFirstWriteReturnsStillLeavesEveryGunFilled) {
  MemoryPrefs disk;
  KilledAfterOneWrite store(disk);
  world = std::make_unique<World>(kinds, store);
  world->log().setEcho(false);
  makeScene(3, {12, 30, 25});
  open();
  // The world refers to `store`, a local that dies before the fixture does, so the world must end
  // here.
  world.reset();
  // The flag and the counts have to travel in one write. Were the flag written alone first, the
  // disk would hold it without any rounds, and later visits, which skip the fill, would find the
  // guns empty.
  EXPECT_EQ(disk.all(), (std::map<std::string, std::int32_t>{{std::string(kFirstTimeKey), 1},
                                                             {gunBulletsKey(0), 12},
                                                             {gunBulletsKey(1), 30},
                                                             {gunBulletsKey(2), 25}}));
}

TEST_F(GamePlayScriptTest, ALaterVisitWritesNothingAndNeverShowsTheHints) {
  prefs.setInt(kFirstTimeKey, 1);
  prefs.setInt(gunBulletsKey(0), 7);
  makeScene(3, {12, 30, 25});
  open();
  // Just the two keys set above: opening added none.
  EXPECT_EQ(prefs.all().size(), 2u);
  int shown = 0;
  for (int i = 0; i < 600; ++i) {
    frames(1);
    // Summed over six seconds, past the whole 2 to 5 second span, so a hint shown for even one
    // frame is caught.
    shown += hintsShown();
  }
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(shownGuns(), std::vector<int>{0}) << "no CurrentGun yet: the first gun";
  EXPECT_EQ(counter(), "7");
}

TEST_F(GamePlayScriptTest, NextStepsToTheFollowingGunAndWrapsAround) {
  struct Case {
    int guns, from, to;
  };
  // Gun 2 of 3 wraps to 0, and a lone gun follows itself. The stored 7 lies outside the list and
  // leads to 0, where plain (7 + 1) % 3 would give 2.
  for (const Case& c : std::vector<Case>{{3, 0, 1}, {3, 1, 2}, {3, 2, 0}, {1, 0, 0}, {3, 7, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.guns << " guns, from " << c.from);
    restart();
    prefs.setInt(kFirstTimeKey, 1);
    prefs.setInt(kCurrentGunKey, c.from);
    makeScene(c.guns, std::vector<std::int32_t>(static_cast<std::size_t>(c.guns), 10));
    open();
    frames(1);
    script().Next();
    EXPECT_EQ(prefs.getInt(kCurrentGunKey), c.to);
    // No frame runs after Next, so the guns must be switched within the call.
    EXPECT_EQ(shownGuns(), std::vector<int>{c.to});
  }
}

TEST_F(GamePlayScriptTest, TheCounterAndTheRefillGoThroughTheFirstKindInTheKindOrder) {
  prefs.setInt(kFirstTimeKey, 1);
  prefs.setInt(gunBulletsKey(0), 5);
  // Gun 0 has only the generic shooter, gun 1 has both kinds on one object, and gun 2 has a range
  // kind only on a child.
  makeScene(3, {10, 10, 10}, [this](World& w, int i) {
    if (i == 2) {
      // A range kind below the gun's own object is not looked at.
      auto model = w.make("Gun2");
      model->addChild(w.make("Grip")).add<FakeShotgun>();
      return model;
    }
    auto gun = genericGun(w, i);
    if (i == 1) gun->add<FakeShotgun>();
    return gun;
  });
  open();
  frames(1);
  EXPECT_EQ(counter(), "5");

  script().Next();
  frames(1);
  EXPECT_EQ(counter(), "99") << "shotgunGP comes before genericShooterGP";
  script().assignbullets();
  EXPECT_EQ(gun(1).get<FakeShotgun>()->refills, 1);
  // Nothing was stored for gun 1 and a missing key reads 0; a refill of the generic shooter would
  // have written its rounds there.
  EXPECT_EQ(prefs.getInt(gunBulletsKey(1)), 0) << "the generic shooter beside it is not asked";

  script().Next();
  frames(1);
  EXPECT_EQ(counter(), "99") << "a gun without a range kind leaves the counter as it was";
  script().assignbullets();
  EXPECT_EQ(world->findNamed("Grip")->get<FakeShotgun>()->refills, 0);
}

TEST_F(GamePlayScriptTest, TheFieldOfViewEasesTowardTheZoomTarget) {
  struct Case {
    Micros dt;
    float expected;
  };
  // From 60 toward 20: c = 2 dt, clamped to 1.
  for (const Case& c : std::vector<Case>{{500'000, 20.0f},
                                         {800'000, 20.0f},
                                         {10'000, 59.2f},
                                         {16'667, 60.0f - 40.0f * 0.033334f}}) {
    // Each frame covers the share c of the gap: 10 ms gives c = 0.02 and 60 - 40 * 0.02 = 59.2. At
    // 800 ms c would be 1.6 and overshoot to -4, so the clamp makes it land on 20.
    SCOPED_TRACE(::testing::Message() << "dt " << c.dt);
    restart();
    prefs.setInt(kFirstTimeKey, 1);
    makeScene(1, {10});
    open();
    frames(1, c.dt);
    EXPECT_NEAR(camera().fieldOfView, c.expected, 1e-3f);
  }
}

TEST_F(GamePlayScriptTest, ZoomingOutBeforeTheZoomEndsTurnsBackFromWhereItIs) {
  prefs.setInt(kFirstTimeKey, 1);
  makeScene(1, {10});
  open();
  camera().fieldOfView = 20.0f;
  script().zoomin();
  frames(10);
  const float between = camera().fieldOfView;
  EXPECT_LT(between, 20.0f);
  EXPECT_GT(between, 18.0f);
  script().zoomout();
  frames(1);
  // One 10 ms frame closes 2% of the gap back to 20: from 19, say, it goes to 19.02. A jump to
  // either end of the zoom would miss this value.
  EXPECT_NEAR(camera().fieldOfView, between + (20.0f - between) * 0.02f, 1e-4f);
}

TEST_F(GamePlayScriptTest, ACurrentGunOutsideTheListShowsGunZeroWithALogLine) {
  prefs.setInt(kFirstTimeKey, 1);
  prefs.setInt(kCurrentGunKey, 9);
  prefs.setInt(gunBulletsKey(0), 4);
  makeScene(3, {10, 10, 10});
  open();
  frames(3);
  EXPECT_EQ(shownGuns(), std::vector<int>{0});
  EXPECT_EQ(counter(), "4");
  // The odd value is reported, while the screen falls back to gun 0. The refill does not use that
  // fallback, so gun 0 keeps its 4 rounds.
  EXPECT_TRUE(world->log().contains("CurrentGun 9"));
  script().assignbullets();
  EXPECT_EQ(prefs.getInt(gunBulletsKey(0)), 4) << "no gun is asked to refill";
}

TEST_F(GamePlayScriptTest, AssignbulletsRefillsTheCurrentGunOnly) {
  prefs.setInt(kFirstTimeKey, 1);
  prefs.setInt(kCurrentGunKey, 1);
  prefs.setInt(gunBulletsKey(0), 3);
  prefs.setInt(gunBulletsKey(1), 3);
  makeScene(2, {10, 10});
  open();
  frames(1);
  script().assignbullets();
  EXPECT_EQ(prefs.getInt(gunBulletsKey(1)), 20);
  EXPECT_EQ(prefs.getInt(gunBulletsKey(0)), 3);
  // The counter is read again after a frame, by which time it must show the refilled rounds.
  frames(1);
  EXPECT_EQ(counter(), "20");
}

TEST_F(GamePlayScriptTest, TheControllerReferenceIsClearedWhenItsSceneGoesAway) {
  prefs.setInt(kFirstTimeKey, 1);
  makeScene(1, {10});
  world->addScene("Elsewhere", [](World&) { return std::vector<std::unique_ptr<Object>>{}; });
  open();
  frames(1);
  EXPECT_EQ(GamePlayScript::gps, &script());
  // The new scene is empty, so no other controller can take over the static pointer; it has to be
  // cleared by the one going away.
  world->loadSceneNow("Elsewhere");
  EXPECT_EQ(GamePlayScript::gps, nullptr);
}

TEST_F(GamePlayScriptTest, AGunOrAHintThatRemovesItselfIsPassedOver) {
  // The first-visit flag is left unset on purpose: the hints are shown only on a first visit, and
  // one of them is to vanish before its time comes.
  prefs.setInt(kCurrentGunKey, 0);
  makeScene(2, {12, 30});
  open();
  frames(1);
  EXPECT_EQ(counter(), "12");
  world->destroy(gun(0), 0.5f);
  world->destroy(*world->findNamed("HintTrigger"), 1.0f);
  frames(600);  // past the hints' showing at 2 s and their hiding at 5 s
  // With its gun gone the counter has nothing to read and keeps the last text.
  EXPECT_EQ(counter(), "12");
  EXPECT_FALSE(world->findNamed("HintMagazine")->activeSelf());

  script().Next();
  frames(1);
  EXPECT_EQ(shownGuns(), std::vector<int>{1});
  EXPECT_EQ(counter(), "30");
  // The list keeps its length of two, so this wraps from 1 to the emptied place 0 instead of
  // skipping it.
  script().Next();
  frames(1);
  EXPECT_EQ(counter(), "30");  // gun 0 is gone: nothing to show, nothing broken
}

}  // namespace
}  // namespace gunsim
