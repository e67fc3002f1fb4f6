// Cost of one frame of the range screen with a finger held on the trigger:
// the real level data, physics, clips, sounds and casings included.
#include <benchmark/benchmark.h>

#include "app/game_kinds.h"
#include "firearms/generic_shooter_gp.h"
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
BENCHMARK(RangeFrameWithTheTriggerHeld)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gunsim
