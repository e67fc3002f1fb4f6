// Cost of one frame of the range screen with a finger held on the trigger:
// the real level data, physics, clips, sounds and casings included, with and
// without the cans, crate, plate and targets downrange.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "app/game_kinds.h"
#include "firearms/generic_shooter_gp.h"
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

void RangeFrameWithTheTriggerHeld(benchmark::State& state) {
  Kinds kinds;
  addGameKinds(kinds);
  const Assets assets = loadAssets(GUNSIM_ASSET_DIR, kinds);
  MemoryPrefs prefs;
  World world(kinds, prefs);
  world.log().setEcho(false);
  installScenes(world, assets);
  world.loadSceneNow(kGamePlayScene);
  // Argument 0 clears the things downrange away, to show what they cost.
  if (state.range(0) == 0) world.destroy(*world.findPath("Downrange"));
  for (int i = 0; i < 120; ++i) world.step();

  Object& pistol = *world.findPath("Pistol");
  auto& gun = *pistol.get<genericShooterGP>();
  const Collider& trigger = *pistol.find("TriggerTouch")->get<Collider>();
  world.input().pointerDown(world.mainCamera()->project(trigger.worldCentre(), world.screenSize()));

  int shots = 0;
  int loaded = gun.currentammo;
  for (auto _ : state) {
    world.step();
    if (gun.currentammo < loaded) shots += loaded - gun.currentammo;
    loaded = gun.currentammo;
    // A fresh reserve before it runs dry, so that the gun keeps firing.
    if (gun.ammo < gun.clipSize) gun.pickAmmo(96);
  }
  state.counters["shots"] = benchmark::Counter(shots, benchmark::Counter::kAvgIterations);
  state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(RangeFrameWithTheTriggerHeld)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
