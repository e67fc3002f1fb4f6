#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/percentile.h"
#include "bench/temp_dir.h"
#include "flow/names.h"
#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs.h"

namespace gunsim {
namespace {

// The range keeps about this many guns' rounds, so writes cycle through them.
constexpr int kGuns = 10;

std::vector<std::string> gunKeys() {
  std::vector<std::string> keys;
  for (int n = 0; n < kGuns; ++n) keys.push_back(gunBulletsKey(n));
  return keys;
}

// One write as a shot makes it, timed one by one for its spread: p50, p99,
// p99.9 and the slowest, in microseconds, on the folder's real file system.
// SQLite's automatic checkpoint, which syncs the file, is off: the store
// checkpoints at scene loads and pauses instead (RangeShotFrameWithTheStoreOnDisk
// times whole frames).
void BM_PrefsWrite(benchmark::State& state) {
  TempDir dir;
  Log log;
  SqlitePrefs prefs(dir.path(), log);
  const std::vector<std::string> keys = gunKeys();
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  std::int32_t rounds = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    prefs.setInt(keys[static_cast<std::size_t>(rounds % kGuns)], rounds);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    ++rounds;
  }
  if (!prefs.onDisk() || !log.lines().empty()) state.SkipWithError("the store is not on disk");
  state.counters["p50_us"] = percentile(micros, 0.50);
  state.counters["p99_us"] = percentile(micros, 0.99);
  state.counters["p999_us"] = percentile(micros, 0.999);
  state.counters["max_us"] = *std::max_element(micros.begin(), micros.end());
}
BENCHMARK(BM_PrefsWrite)->Iterations(20'000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A read as the range controller makes one every frame: from memory.
void BM_PrefsRead(benchmark::State& state) {
  TempDir dir;
  Log log;
  SqlitePrefs prefs(dir.path(), log);
  const std::vector<std::string> keys = gunKeys();
  for (int n = 0; n < kGuns; ++n) prefs.setInt(keys[static_cast<std::size_t>(n)], n);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(prefs.getInt(keys[next]));
    next = (next + 1) % keys.size();
  }
}
BENCHMARK(BM_PrefsRead)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace gunsim
