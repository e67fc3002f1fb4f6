// Cost of one frame of the range screen with a finger held on the trigger of
// the pistol or of the machine gun: the real level data, physics, clips,
// sounds and casings included, with (argument 1) or without (0) the cans,
// crate, plate and targets downrange.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/game_world.h"
#include "bench/percentile.h"
#include "bench/temp_dir.h"
#include "firearms/firearm.h"
#include "firearms/range_gun.h"
#include "firearms/thumper_gp.h"
#include "flow/names.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/assets.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/render/camera.h"

namespace gunsim {
namespace {

// The range with the gun at `gunIndex` of the range list shown, warmed up
// until its activation reload ended, and a finger held on its trigger.
struct HeldRange {
  HeldRange(Prefs& prefs, int gunIndex, const char* gunName, bool downrange)
      : game(prefs), world(game.world) {
    prefs.setInt(kCurrentGunKey, gunIndex);
    installScenes(world, game.assets);
    world.loadSceneNow(kGamePlayScene);
    if (!downrange) world.destroy(*world.findPath("Downrange"));
    for (int i = 0; i < 180; ++i) world.step();
    Object& held = *world.findPath(gunName);
    gun = &dynamic_cast<Firearm&>(*findRangeGun(held));
    const Collider& trigger = *held.find("TriggerTouch")->get<Collider>();
    world.input().pointerDown(
        world.mainCamera()->project(trigger.worldCentre(), world.screenSize()));
  }

  // One frame; a fresh reserve before it runs dry, so that the gun keeps firing.
  void frame() {
    world.step();
    if (gun->ammo < gun->clipSize) gun->pickAmmo(8 * gun->clipSize);
  }

  GameWorld game;
  World& world;
  Firearm* gun = nullptr;
};

// The gun at `gunIndex` of the range list, object `gunName`, held on its trigger.
void RangeFrameWithTheTriggerHeld(benchmark::State& state, int gunIndex, const char* gunName) {
  MemoryPrefs prefs;
  HeldRange range(prefs, gunIndex, gunName, state.range(0) != 0);
  const std::uint64_t shotsBefore = range.gun->shots();
  for (auto _ : state) range.frame();
  state.counters["shots"] = benchmark::Counter(
      static_cast<double>(range.gun->shots() - shotsBefore), benchmark::Counter::kAvgIterations);
  state.counters["objects"] = static_cast<double>(range.world.objectCount());
}
BENCHMARK_CAPTURE(RangeFrameWithTheTriggerHeld, pistol, 0, "Pistol")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RangeFrameWithTheTriggerHeld, machinegun, 5, "MachineGun")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The frames of the pistol's shots, each saving its rounds to the store on
// disk as the game does, timed one by one: p50, p99 and the slowest, in
// microseconds. The store's checkpoint waits for a scene load or a pause.
void RangeShotFrameWithTheStoreOnDisk(benchmark::State& state) {
  TempDir dir;
  Log storeLog;
  SqlitePrefs prefs(dir.path(), storeLog);
  HeldRange range(prefs, 0, "Pistol", false);
  std::vector<double> shotMicros;
  for (auto _ : state) {
    const std::uint64_t shots = range.gun->shots();
    const auto begin = std::chrono::steady_clock::now();
    range.frame();
    const auto end = std::chrono::steady_clock::now();
    if (range.gun->shots() != shots) {
      shotMicros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
  }
  if (!prefs.onDisk() || shotMicros.empty()) {
    state.SkipWithError("no shot was saved to the store on disk");
    return;
  }
  state.counters["shots"] = static_cast<double>(shotMicros.size());
  state.counters["max_us"] = *std::max_element(shotMicros.begin(), shotMicros.end());
  state.counters["p50_us"] = percentile(shotMicros, 0.50);
  state.counters["p99_us"] = percentile(shotMicros, 0.99);
}
BENCHMARK(RangeShotFrameWithTheStoreOnDisk)
    ->Iterations(60'000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The launcher fired once a second, its grenade blasting the cans' table
// downrange: the blast, its particles, the pushed bodies and the shells.
void RangeFrameWithTheLauncherFiredEverySecond(benchmark::State& state) {
  MemoryPrefs prefs;
  prefs.setInt(kCurrentGunKey, 7);
  GameWorld game(prefs);
  World& world = game.world;
  installScenes(world, game.assets);
  world.loadSceneNow(kGamePlayScene);
  for (int i = 0; i < 120; ++i) world.step();

  auto& gun = *world.findPath("Launcher")->get<ThumperGP>();
  constexpr int kFramesASecond = 60;
  std::int64_t frame = 0;
  std::size_t blasts = 0;  // still on show, summed over the shots
  for (auto _ : state) {
    if (frame++ % kFramesASecond == 0) {
      blasts += world.findWithTag("explosion").size();
      // Kept loaded, so that every second is a shot rather than a reload.
      gun.currentammo = gun.clipSize;
      gun.fire();
    }
    world.step();
  }
  const double seconds = static_cast<double>(frame) / kFramesASecond;
  state.counters["blasts_on_show"] = static_cast<double>(blasts) / std::max(seconds, 1.0);
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(RangeFrameWithTheLauncherFiredEverySecond)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gunsim
