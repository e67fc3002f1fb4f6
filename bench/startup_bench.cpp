#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "app/game.h"
#include "app/options.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;

// From nothing to the first frame of the launch scene, as `gunsim --headless`
// does it: every kind, the whole level design read and checked, the store
// opened on disk, the World built and its first scene loaded. Target: 50 ms.
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "gunsim-startup-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  Options options;
  options.headless = true;
  options.dataDir = pattern;

  for (auto _ : state) {
    std::unique_ptr<Game> game;
    try {
      game = std::make_unique<Game>(options);
    } catch (const LevelError& e) {
      state.SkipWithError(e.what());
      break;
    }
    game->world().step(options.dt);
    benchmark::DoNotOptimize(game->world().frame());
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  fs::remove_all(pattern);
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gunsim
