// What the renderer costs to draw the range with the pistol's trigger held, at
// 1280x720 without anti-aliasing, on a context with no display: each
// iteration steps the game a frame, draws it and waits for the driver to
// finish. On Mesa's software renderer that is the rasteriser's work the
// window pays for; run it as the window benchmark does,
//   LP_NUM_THREADS=2 taskset -c 0,1 gunsim_bench --benchmark_filter=RangeDrawn
// p50 and p99 of the frames and the processor time a frame takes (all
// threads), in milliseconds, as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <vector>

#include <GLES3/gl3.h>

#include "bench/game_world.h"
#include "bench/percentile.h"
#include "firearms/firearm.h"
#include "firearms/range_gun.h"
#include "flow/names.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/files/asset_root.h"
#include "platform/level/assets.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/gl_context.h"
#include "platform/render/gles_renderer.h"

namespace gunsim {
namespace {

void RangeDrawnWithTheTriggerHeld(benchmark::State& state) {
  const glm::ivec2 size{1280, 720};
  std::string error, warning;
  auto context = GlContext::createOffscreen(size, error, 0);
  if (context == nullptr) {
    state.SkipWithError(("no OpenGL ES 3.0 here: " + error).c_str());
    return;
  }
  const AssetRoot files(GUNSIM_ASSET_DIR);
  auto renderer = GlesRenderer::create(files, GlesRenderer::defaultFonts(), error, warning);
  if (renderer == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }

  MemoryPrefs prefs;
  GameWorld game(prefs);
  World& world = game.world;
  world.setScreenSize(size);
  installScenes(world, game.assets);
  world.loadSceneNow(kGamePlayScene);
  for (int i = 0; i < 180; ++i) world.step();
  Object& held = *world.findPath("Pistol");
  auto& gun = dynamic_cast<Firearm&>(*findRangeGun(held));
  const Collider& trigger = *held.find("TriggerTouch")->get<Collider>();
  world.input().pointerDown(world.mainCamera()->project(trigger.worldCentre(), size));

  const FrameTarget target{size, {0, 0}, size};
  // The first frames compile the shaders' variants and grow the buffers.
  for (int i = 0; i < 30; ++i) {
    world.step();
    renderer->draw(world, target);
  }
  glFinish();
  std::vector<double> millis;
  const std::clock_t cpuBefore = std::clock();
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    world.step();
    if (gun.ammo < gun.clipSize) gun.pickAmmo(8 * gun.clipSize);
    renderer->draw(world, target);
    glFinish();
    millis.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
            .count());
  }
  // The processor time of every thread, the rasteriser's included: what
  // the frame costs whatever else shares the cores.
  const double cpuMillis = 1000.0 * static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
  state.counters["cpu_ms"] = cpuMillis / static_cast<double>(millis.size());
  state.counters["p50_ms"] = percentile(millis, 0.50);
  state.counters["p99_ms"] = percentile(millis, 0.99);
}
BENCHMARK(RangeDrawnWithTheTriggerHeld)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gunsim
