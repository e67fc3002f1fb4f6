// Cost of one frame of the range screen with a finger held on the trigger of
// the pistol or of the machine gun: the real level data, physics, clips,
// sounds and casings included, with (argument 1) or without (0) the cans,
// crate, plate and targets downrange.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "app/game_kinds.h"
#include "firearms/firearm.h"
#include "firearms/range_gun.h"
#include "firearms/thumper_gp.h"
#include "flow/names.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/assets.h"
#include "platform/level/kinds.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"

namespace gunsim {
namespace {

// The gun at `gunIndex` of the range list, object `gunName`, held on its trigger.
void RangeFrameWithTheTriggerHeld(benchmark::State& state, int gunIndex, const char* gunName) {
  Kinds kinds;
  addGameKinds(kinds);
  const Assets assets = loadAssets(GUNSIM_ASSET_DIR, kinds);
  MemoryPrefs prefs;
  prefs.setInt(kCurrentGunKey, gunIndex);
  World world(kinds, prefs);
  world.log().setEcho(false);
  installScenes(world, assets);
  world.loadSceneNow(kGamePlayScene);
  if (state.range(0) == 0) world.destroy(*world.findPath("Downrange"));
  // Long enough for a gun's activation reload to end.
  for (int i = 0; i < 180; ++i) world.step();

  Object& held = *world.findPath(gunName);
  auto& gun = dynamic_cast<Firearm&>(*findRangeGun(held));
  const Collider& trigger = *held.find("TriggerTouch")->get<Collider>();
  world.input().pointerDown(world.mainCamera()->project(trigger.worldCentre(), world.screenSize()));

  int shots = 0;
  int loaded = gun.currentammo;
  for (auto _ : state) {
    world.step();
    if (gun.currentammo < loaded) shots += loaded - gun.currentammo;
    loaded = gun.currentammo;
    // A fresh reserve before it runs dry, so that the gun keeps firing.
    if (gun.ammo < gun.clipSize) gun.pickAmmo(8 * gun.clipSize);
  }
  state.counters["shots"] = benchmark::Counter(shots, benchmark::Counter::kAvgIterations);
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK_CAPTURE(RangeFrameWithTheTriggerHeld, pistol, 0, "Pistol")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RangeFrameWithTheTriggerHeld, machinegun, 5, "MachineGun")
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The launcher fired once a second, its grenade blasting the cans' table
// downrange: the blast, its particles, the pushed bodies and the shells.
void RangeFrameWithTheLauncherFiredEverySecond(benchmark::State& state) {
  Kinds kinds;
  addGameKinds(kinds);
  const Assets assets = loadAssets(GUNSIM_ASSET_DIR, kinds);
  MemoryPrefs prefs;
  prefs.setInt(kCurrentGunKey, 7);
  World world(kinds, prefs);
  world.log().setEcho(false);
  installScenes(world, assets);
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
