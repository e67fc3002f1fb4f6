/*
 * Drives HeadlessRunner with short scripts in a world held in memory and checks the exit code, the
 * log, the dump and what the scene saw. The fixture opens on a menu scene, where a Probe counts
 * the operations that reach it and a Finger writes down one character of input a frame. Successive
 * runs in one test share that world, so frames, counts and log lines add up unless a test clears
 * them or takes a difference.
 */
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "flow/check.h"
#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/control.h"
#include "tests/platform/core/probe.h"

namespace gunsim {
namespace {

using testing::Probe;

// Microseconds, rounded up from a sixtieth of a second: 60 frames make 1'000'020, just past one
// second. At 16'666 they would make 999'960, and a one-second run would need a 61st.
constexpr Micros kFrame = 16'667;

/// Records, frame by frame, whether the pointer was held (`#`) or only the
/// fire axis fired (`~`), and whether the "K" key went down (`!`) or was held.
class Finger final : public Component {
 public:
  static constexpr const char* kKind = "Finger";
  static void describe(Describe<Finger>&) {}
  void tick() override {
    const Input& in = world().input();
    // The pointer is tested first, so a touch hides the axis: `~` means that fireInput was true
    // with no pointer held.
    pointer += in.fireHeld() ? "#" : in.fireInput() ? "~" : ".";
    // The order matters where a key is both pressed and held: the frame it goes down writes `!`,
    // not `#`.
    key += in.keyPressed(kReloadKey) ? "!" : in.keyHeld(kReloadKey) ? "#" : ".";
  }
  std::string pointer;
  std::string key;
};

// A menu of a main camera at the origin looking down -z, a Play control in
// the middle of the screen that pings a probe, a hidden control, a collider
// in front of the camera (its centre off its object's origin), one behind it
// and an object without one; and the launch scene with the real start-up
// component.
class HeadlessRunnerTest : public ::testing::Test {
 protected:
  HeadlessRunnerTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    world.addScene(std::string(kLaunchScene), [](World& w) {
      std::vector<std::unique_ptr<Object>> tops;
      auto startup = w.make("Startup");
      startup->add<check>();
      tops.push_back(std::move(startup));
      return tops;
    });
    world.addScene(std::string(kMainMenuScene), [](World& w) {
      std::vector<std::unique_ptr<Object>> tops;
      auto camera = w.make("Main Camera");
      camera->add<Camera>().main = true;
      tops.push_back(std::move(camera));
      auto menu = w.make("Menu");
      menu->add<Probe>();
      menu->add<Finger>();
      // Taken before the move below; the object keeps its address when its unique_ptr moves, so
      // both controls can still aim at it.
      Object* target = menu.get();
      tops.push_back(std::move(menu));
      for (const char* name : {"Play", "Hidden"}) {
        auto button = w.make(name);
        auto& c = button->add<Control>();
        c.target = target;
        c.component = Probe::kKind;
        c.operation = "ping";
        c.size = {200, 80};
        c.anchor = {0.5f, 0.5f};
        // Both controls sit in the same place, but only Play is active, so a tap in the middle has
        // one control to reach.
        button->setActive(std::string(name) == "Play");
        tops.push_back(std::move(button));
      }
      auto ahead = w.make("Ahead");
      // The object at x = -1 and the centre at x = 1 put the collider at (0, 0, -5), on the
      // camera's axis. A tap aimed at the object's origin would miss the middle of the screen.
      ahead->setLocalPosition({-1, 0, -5});
      ahead->add<BoxCollider>().center = {1, 0, 0};
      tops.push_back(std::move(ahead));
      auto behind = w.make("Behind");
      behind->setLocalPosition({0, 0, 5});
      behind->add<BoxCollider>();
      tops.push_back(std::move(behind));
      tops.push_back(w.make("Bare"));
      return tops;
    });
    // Tests start on the menu without passing through the launch scene, so its start-up component
    // has not run and FromStart still reads 0.
    world.loadSceneNow(kMainMenuScene);
  }

  // Parses `text` under the name t.txt, which the expected log lines begin with, and plays it with
  // a new runner. A `dump` of "-" goes to `out`; an empty one means none.
  ExitCode play(const std::string& text, RunLength length = {}, const std::string& dump = "") {
    const Script script = parseScript(text, "t.txt");
    HeadlessRunner runner(world, kFrame, out);
    return runner.run(&script, length, dump);
  }
  const std::string& lastLog() { return world.log().lines().back(); }
  // Needs the menu scene loaded, as the result of the lookup is dereferenced at once.
  Probe& probe() const { return *world.findPath("Menu")->get<Probe>(); }
  Finger& finger() const { return *world.findPath("Menu")->get<Finger>(); }

  Kinds kinds;
  MemoryPrefs prefs;
  World world;
  // Collects over all runs of one test, so a second dump to `-` would leave two JSON documents
  // here and parsing would throw.
  std::ostringstream out;
};

TEST_F(HeadlessRunnerTest, ClickTapsTheControlThroughThePointerSoItsOperationRuns) {
  EXPECT_EQ(play("click Play\n"), ExitCode::done);
  EXPECT_EQ(probe().pings, 1);
  // A click takes two frames: down on the first, up on the second.
  EXPECT_EQ(finger().pointer, "#.");
}

TEST_F(HeadlessRunnerTest, AClickOnAControlThatCannotBeTappedStopsTheRun) {
  EXPECT_EQ(play("frames 1\nclick Hidden\nclick Play\n"), ExitCode::expectFailed);
  EXPECT_EQ(lastLog(), "t.txt:2: click Hidden: the control is not active in the scene");
  EXPECT_EQ(probe().pings, 0);
  EXPECT_EQ(play("click Menu\n"), ExitCode::expectFailed);
  EXPECT_EQ(lastLog(), "t.txt:1: click Menu: no object of that name carries a Control");
}

TEST_F(HeadlessRunnerTest, TapObjectTapsWhereTheColliderCentreAppearsThroughTheMainCamera) {
  EXPECT_EQ(play("tapobject Ahead\n"), ExitCode::done);
  EXPECT_NEAR(world.input().pointer().x, 640.0f, 0.01f);
  EXPECT_NEAR(world.input().pointer().y, 360.0f, 0.01f);
  EXPECT_EQ(probe().pings, 1);  // the Play control covers the middle of the screen

  EXPECT_EQ(play("tapobject Behind\n"), ExitCode::expectFailed);
  EXPECT_EQ(lastLog(), "t.txt:1: tapobject Behind: the object is behind the main camera");
  EXPECT_EQ(play("tapobject Bare\n"), ExitCode::expectFailed);
  EXPECT_EQ(lastLog(), "t.txt:1: tapobject Bare: the object has no collider to touch");
  EXPECT_EQ(play("tapobject Ahead/Nothing\n"), ExitCode::expectFailed);
  EXPECT_EQ(lastLog(), "t.txt:1: tapobject Ahead/Nothing: no object at this path");
}

TEST_F(HeadlessRunnerTest, PointerAndKeyCommandsHoldForTheirFrames) {
  struct Case {
    std::string script;
    std::string pointer;
    std::string key;
  };
  // A tap is one frame down and one up. `hold` for 0.05 s lasts 3 frames, as 2 make 33'334 µs and
  // 3 make 50'001; a hold of 0 still gets one. keydown and keyup with no frame between them still
  // show one press. `key` on a key already down makes no new press, just `#` and then the release.
  // In the last script the tap's second frame reads `~`, because the axis is still on.
  for (const Case& c :
       {Case{"tap 1 1\n", "#.", ".."}, Case{"hold 1 1 0.05\n", "###.", "...."},
        Case{"hold 1 1 0\n", "#.", ".."},
        Case{"press 1 1\nframes 2\nrelease\nframes 1\n", "##.", "..."}, Case{"key K\n", "..", "!."},
        Case{"keydown K\nframes 3\nkeyup K\nframes 1\n", "....", "!##."},
        Case{"keydown K\nkeyup K\nframes 2\n", "..", "!."},
        Case{"keydown K\nframes 1\nkey K\n", "...", "!#."},
        Case{"axis fire 0.5\nframes 2\ntap 1 1\naxis fire 0\nframes 1\n", "~~#~.", "....."}}) {
    // The Finger goes on adding to its strings from one run to the next.
    finger().pointer.clear();
    finger().key.clear();
    EXPECT_EQ(play(c.script), ExitCode::done) << c.script;
    EXPECT_EQ(finger().pointer, c.pointer) << c.script;
    EXPECT_EQ(finger().key, c.key) << c.script;
  }
}

TEST_F(HeadlessRunnerTest, SendRunsAnOperationUpThroughTheAncestorsOrDownThroughTheDescendants) {
  auto badge = world.make("Badge");
  badge->add<Probe>().label = "badge";
  world.findPath("Menu")->addChild(std::move(badge));
  Probe& menu = probe();
  Probe& child = *world.findPath("Menu/Badge")->get<Probe>();
  std::vector<std::string> journal;
  menu.journal = &journal;
  child.journal = &journal;

  EXPECT_EQ(play("send Menu/Badge ping\n"), ExitCode::done);
  EXPECT_EQ(std::make_pair(menu.pings, child.pings), std::make_pair(1, 1));
  // Up from the menu misses the badge, which makes (2, 1); down from the badge then reaches the
  // badge alone, which makes (2, 2).
  EXPECT_EQ(play("send Menu ping\nsend Menu/Badge ping down\n"), ExitCode::done);
  EXPECT_EQ(std::make_pair(menu.pings, child.pings), std::make_pair(2, 2));
  EXPECT_EQ(play("send Menu count 3 down\n"), ExitCode::done);
  EXPECT_EQ(std::make_pair(menu.counted, child.counted), std::make_pair(3, 3));
  journal.clear();
  // The rest of the line is one argument, double space included, and the badge hears it before its
  // parent does.
  EXPECT_EQ(play("send Menu/Badge hello the  range\n"), ExitCode::done);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"badge:hello the  range", "probe:hello the  range"}));
  EXPECT_EQ(world.frame(), 0u);  // all between frames
}

TEST_F(HeadlessRunnerTest, ASendThatCannotBeDeliveredStopsTheRunSayingWhy) {
  struct Case {
    std::string script;
    ExitCode code;
    std::string says;
  };
  // A target that cannot take the operation ends in expectFailed, an argument of the wrong form in
  // badUsage. The ping added after each script would be counted if a run went on.
  for (const Case& c :
       {Case{"send Nowhere ping\n", ExitCode::expectFailed,
             "t.txt:1: send Nowhere ping: no object at this path"},
        Case{"send Hidden ping\n", ExitCode::expectFailed,
             "t.txt:1: send Hidden ping: the object is not active in the scene"},
        Case{"send Menu reload\n", ExitCode::expectFailed,
             "t.txt:1: send Menu reload: no active component on it or above has this operation"},
        Case{"send Bare ping down\n", ExitCode::expectFailed,
             "t.txt:1: send Bare ping: no active component on it or below has this operation"},
        Case{"send Menu count\n", ExitCode::badUsage,
             "t.txt:1: send Menu count: the operation takes a whole number"},
        Case{"send Menu count 1.5\n", ExitCode::badUsage,
             "t.txt:1: send Menu count: the operation takes a whole number, not '1.5'"},
        Case{"send Menu ping 2\n", ExitCode::badUsage,
             "t.txt:1: send Menu ping: the operation takes no argument"}}) {
    EXPECT_EQ(play(c.script + "send Menu ping\n"), c.code) << c.script;
    EXPECT_EQ(lastLog(), c.says);
  }
  EXPECT_EQ(probe().pings, 0);  // the run stopped at the bad line
}

TEST_F(HeadlessRunnerTest, AFalseExpectStopsAtItsLineNamingTheValueFound) {
  EXPECT_EQ(play("frames 2\n\nexpect pref FromStart == 1  # set at launch\nframes 5\n", {}, "-"),
            ExitCode::expectFailed);
  EXPECT_EQ(lastLog(), "t.txt:3: expect pref FromStart == 1 is false: found 0");
  EXPECT_EQ(world.frame(), 2u);
  // The dump is still written, with the failure in its log.
  EXPECT_EQ(nlohmann::json::parse(out.str())["log"].back(), lastLog());
}

TEST_F(HeadlessRunnerTest, RunsUntilTheScriptHasEndedAndTheLengthHasPassed) {
  struct Case {
    std::string script;
    RunLength length;
    std::uint64_t frames;
  };
  const RunLength none;
  const RunLength tenFrames{RunLength::Unit::frames, 0, 10};
  const RunLength halfSecond{RunLength::Unit::seconds, 500'000, 0};
  // The longer of the two decides: `frames 3` with a length of 10 runs 10, `frames 30` runs 30.
  // `wait 0.1` takes 6 frames (5 make 83'335 µs, 6 make 100'002), and half a second takes 30
  // (500'010 µs).
  for (const Case& c : {Case{"frames 3\n", none, 3}, Case{"frames 3\n", tenFrames, 10},
                        Case{"frames 30\n", tenFrames, 30}, Case{"wait 0.1\n", none, 6},
                        Case{"wait 0.1\n", halfSecond, 30}, Case{"", none, 0}}) {
    const std::uint64_t before = world.frame();
    EXPECT_EQ(play(c.script, c.length), ExitCode::done) << c.script;
    EXPECT_EQ(world.frame() - before, c.frames) << c.script;
  }
}

TEST_F(HeadlessRunnerTest, WithoutAScriptOrALengthItRunsOneSecond) {
  HeadlessRunner runner(world, kFrame, out);
  EXPECT_EQ(runner.run(nullptr, {}, ""), ExitCode::done);
  EXPECT_EQ(world.frame(), 60u);
}

TEST_F(HeadlessRunnerTest, EachSceneLoadIsLoggedAtTheGameTimeOfItsFrame) {
  world.loadSceneNow(kLaunchScene);
  HeadlessRunner runner(world, kFrame, out);
  EXPECT_EQ(runner.run(nullptr, {RunLength::Unit::seconds, 1'000'000, 0}, ""), ExitCode::done);
  std::vector<std::string> scenes;
  for (const auto& line : world.log().lines()) {
    if (line.starts_with("scene ")) scenes.push_back(line);
  }
  // Thirty frames make 500'010 µs, shown to three decimals as 0.500. The fixture's own menu load
  // is not in the list, as it was over before this runner began.
  EXPECT_EQ(scenes,
            (std::vector<std::string>{"scene Launch at 0.000 s", "scene MainMenu at 0.500 s"}));
  EXPECT_EQ(prefs.getInt(kFromStartKey), 1);
}

TEST_F(HeadlessRunnerTest, ADumpLineWritesTheStateAtThatPoint) {
  // The dump shows frame 4 although the run goes on to a fifth.
  EXPECT_EQ(play("frames 4\ndump -\nframes 1\n"), ExitCode::done);
  EXPECT_EQ(nlohmann::json::parse(out.str())["frame"], 4);
  EXPECT_EQ(play("dump /nonexistent/dir/x.json\n"), ExitCode::badUsage);
  // rfind from position 0 tests just the start of the line and leaves its ending open.
  EXPECT_EQ(lastLog().rfind("t.txt:1: /nonexistent/dir/x.json: cannot write the dump", 0), 0u);
}

}  // namespace
}  // namespace gunsim
