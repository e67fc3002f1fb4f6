#include <memory>

#include <benchmark/benchmark.h>

#include "bench/game_world.h"
#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/prefs/prefs.h"

namespace gunsim {
namespace {

// One build of a game template, detached, and its tree thrown away: what a
// clone costs before it enters the scene. A casing and a flash are cloned
// at every shot; a gallery gun is the largest tree the game builds.
void TemplateBuild(benchmark::State& state, const char* name) {
  MemoryPrefs prefs;
  GameWorld game(prefs);
  const Template* source = game.assets.findTemplate(name);
  if (source == nullptr) {
    state.SkipWithError("no such template");
    return;
  }
  for (auto _ : state) {
    auto built = source->build(game.world);
    benchmark::DoNotOptimize(built.get());
  }
}
BENCHMARK_CAPTURE(TemplateBuild, casing, "rifle_casing")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TemplateBuild, flash, "machinegun_flash")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TemplateBuild, galleryGun, "gallery_machinegun")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gunsim
