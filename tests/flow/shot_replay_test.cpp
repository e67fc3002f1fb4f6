#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/game.h"
#include "app/headless_runner.h"
#include "app/replay_run.h"
#include "app/script.h"
#include "app/state_dump.h"
#include "firearms/generic_shooter_gp.h"
#include "flow/shot_replay.h"
#include "platform/core/object.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"

namespace gunsim {
namespace {

// The range's pistol fired once, then REPLAY tapped two seconds later: the
// casing has been gone for a second by then.
constexpr const char* kShotThenReplay =
    "wait 5.1\n"
    "tapobject Pistol/TriggerTouch\n"
    "wait 2\n"
    "click Replay\n";

/// The game's own range on a store in memory, a frame every 0.01 s.
struct Range {
  Range() : game(options(), std::make_unique<MemoryPrefs>()) {}

  static Options options() {
    Options o;
    o.assets = GUNSIM_ASSET_DIR;
    o.scene = "GamePlay";
    o.dt = kFrame;
    return o;
  }

  ExitCode play(const std::string& text) {
    const Script script = parseScript(std::string_view(text), "t.txt");
    HeadlessRunner runner(world(), kFrame, out);
    return runner.run(&script, {}, "");
  }
  World& world() { return game.world(); }
  ShotReplay& replay() { return *world().findPath("Range")->get<ShotReplay>(); }
  bool held() { return &world().shown() != &world(); }
  std::string dump() { return stateDump(world()).dump(1); }

  static constexpr Micros kFrame = 10'000;
  Game game;
  std::ostringstream out;
};

class ShotReplayTest : public ::testing::Test, public Range {};

/// Two dumps are the same, or the first line where they part.
std::string sameOrWhere(const std::string& a, const std::string& b) {
  const auto d = firstDifference(a, b);
  return d ? "line " + std::to_string(d->line) + ": " + d->first + " | " + d->second : "same";
}

TEST_F(ShotReplayTest, AReplayEndsInExactlyTheStateItStartedFromAndTheRangeGoesOnAsWithoutOne) {
  ASSERT_EQ(play(kShotThenReplay), ExitCode::done);
  ASSERT_TRUE(held());
  const std::string before = dump();
  const auto prefsBefore = world().prefs().all();

  // Two seconds at a tenth of their speed: twenty seconds of frames.
  int heldFrames = 0;
  bool casingShown = false;
  DrawList drawn;
  while (held()) {
    world().step(kFrame);
    ++heldFrames;
    if (!held()) break;
    drawn.collect(world().shown());
    ASSERT_EQ(drawn.camera, &replay().replayCamera());
    for (const MeshDraw& m : drawn.lit) {
      casingShown = casingShown || m.mesh->object().tag() == "casing";
    }
    ASSERT_LT(heldFrames, 2100);
  }
  EXPECT_GE(heldFrames, 1990);
  EXPECT_TRUE(casingShown) << "the casing, long gone from the range, turns in the replay";
  EXPECT_EQ(sameOrWhere(dump(), before), "same");
  EXPECT_EQ(world().prefs().all(), prefsBefore);
  ASSERT_EQ(play("wait 1\n"), ExitCode::done);

  // The same shot and the same tap on a range that neither records nor holds.
  Range untouched;
  untouched.world().setInterlude(nullptr);
  ASSERT_EQ(untouched.play(kShotThenReplay), ExitCode::done);
  ASSERT_FALSE(untouched.held());
  ASSERT_EQ(untouched.play("wait 1\n"), ExitCode::done);
  EXPECT_EQ(sameOrWhere(dump(), untouched.dump()), "same");
}

TEST_F(ShotReplayTest, WithNoShotTakenYetReplayDoesNothing) {
  ASSERT_EQ(play("wait 5.1\nclick Replay\nframes 1\n"), ExitCode::done);
  EXPECT_FALSE(held());
  EXPECT_FALSE(world().interlude()->holding());
}

TEST_F(ShotReplayTest, ATapDuringTheReplayReturnsToTheRangeAtOnceAndFiresNothing) {
  ASSERT_EQ(play(kShotThenReplay), ExitCode::done);
  ASSERT_TRUE(held());
  const std::string before = dump();
  // Where the pistol's trigger appears: the tap ends the replay, no more.
  world().input().pointerDown({568, 336});
  world().step(kFrame);
  EXPECT_FALSE(held());
  EXPECT_EQ(sameOrWhere(dump(), before), "same");
  world().input().pointerUp();
  ASSERT_EQ(play("wait 0.5\n"), ExitCode::done);
  EXPECT_EQ(world().findPath("Pistol")->get<genericShooterGP>()->currentammo, 11);
}

}  // namespace
}  // namespace gunsim
