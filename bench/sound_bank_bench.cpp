// Cost of making the sound bank at start-up: every recipe in assets/sounds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/sound_recipe.h"

namespace gunsim {
namespace {

// Joined once at namespace scope, so recipes() and the benchmark read the same folder.
const std::string kSounds = std::string(GUNSIM_ASSET_DIR) + "/sounds";

std::vector<std::pair<std::string, Json>> recipes() {
  std::vector<std::pair<std::string, Json>> out;
  for (const auto& e : std::filesystem::directory_iterator(kSounds)) {
    // categories.json sits among the recipes but holds the mix settings that the benchmark reads
    // separately, so it must not be taken for a sound.
    if (e.path().extension() != ".json" || e.path().stem() == "categories") continue;
    std::ifstream in(e.path());
    out.emplace_back(e.path().stem().string(), Json::parse(in));
  }
  return out;
}

void BM_MakeTheWholeSoundBank(benchmark::State& state) {
  // Reading and parsing end before the timed loop, so an iteration covers only the making of the
  // sounds.
  const auto all = recipes();
  std::ifstream mix(kSounds + "/categories.json");
  const SoundCategories categories = SoundCategories::read(Json::parse(mix));
  double seconds = 0.0;
  for (auto _ : state) {
    for (const auto& [name, recipe] : all) {
      Sound s = makeSound(name, recipe, categories);
      seconds += s.length;
      benchmark::DoNotOptimize(s.samples.data());
    }
  }
  state.counters["sounds"] = double(all.size());
  // The lengths add up over every iteration and the rate divides them by the measured time: two
  // passes over 30 s of audio taking 0.5 s in total give 120.
  state.counters["audio_s_per_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MakeTheWholeSoundBank)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gunsim
