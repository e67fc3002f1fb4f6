/*
 * Tests whether a run is repeatable by playing it twice and comparing the end states as text. The
 * saved preferences are read once into a map, and each run starts on its own in-memory store
 * filled from that map, so nothing the first run sets reaches the second. A run that ends with a
 * code other than `done` stops the check before anything is compared.
 */
#include "app/replay_run.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "app/state_dump.h"
#include "platform/core/log.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/sqlite_prefs.h"

namespace gunsim {

namespace {

std::map<std::string, std::int32_t> savedPrefs(const Options& options) {
  Log log;  // what the store has to say goes to stderr, as in a run
  const std::filesystem::path dir = options.dataDir ? *options.dataDir : defaultDataDir();
  // The store is a temporary, closed again before either game exists; only the map of values
  // leaves this function.
  return SqlitePrefs(dir, log).all();
}

std::unique_ptr<Prefs> copyOf(const std::map<std::string, std::int32_t>& values) {
  auto copy = std::make_unique<MemoryPrefs>();
  for (const auto& [key, value] : values) copy->setInt(key, value);
  return copy;
}

struct Played {
  ExitCode code;
  std::string dump;
};

Played playOnce(const Options& options, const Script* script, std::ostream& dumpOut,
                const std::map<std::string, std::int32_t>& saved, std::optional<Game>& game) {
  game.reset();
  game.emplace(options, copyOf(saved));
  HeadlessRunner runner(game->world(), options.dt, dumpOut);
  const ExitCode code = runner.run(script, options.length, "");
  // The indent of 2 spreads the dump over many lines, which is what lets the comparison point at a
  // single value.
  return {code, stateDump(game->world()).dump(2)};
}

}  // namespace

std::optional<LineDifference> firstDifference(const std::string& a, const std::string& b) {
  std::istringstream inA(a), inB(b);
  LineDifference d;
  for (d.line = 1;; ++d.line) {
    const bool moreA = static_cast<bool>(std::getline(inA, d.first));
    const bool moreB = static_cast<bool>(std::getline(inB, d.second));
    if (!moreA && !moreB) return std::nullopt;
    if (!moreA) d.first = "(the text ends)";
    if (!moreB) d.second = "(the text ends)";
    if (!moreA || !moreB || d.first != d.second) return d;
  }
}

ExitCode playTwice(const Options& options, const Script* script, std::ostream& dumpOut,
                   std::optional<Game>& game) {
  const auto saved = savedPrefs(options);
  const Played first = playOnce(options, script, dumpOut, saved, game);
  // On this return `game` holds the first run, as the second was never started.
  if (first.code != ExitCode::done) return first.code;
  const Played second = playOnce(options, script, dumpOut, saved, game);
  if (second.code != ExitCode::done) return second.code;

  if (const auto d = firstDifference(first.dump, second.dump)) {
    std::fprintf(stderr, "replay: the second run ends otherwise, from line %zu of the dump:\n",
                 d->line);
    std::fprintf(stderr, "  first:  %s\n  second: %s\n", d->first.c_str(), d->second.c_str());
    return ExitCode::replayDiffers;
  }
  std::fprintf(stderr, "replay: both runs end in the same state\n");
  if (!options.dump.empty()) {
    if (std::string why = writeStateDump(game->world(), options.dump, dumpOut); !why.empty()) {
      game->world().log().line(why);
      return ExitCode::badUsage;
    }
  }
  return ExitCode::done;
}

}  // namespace gunsim
