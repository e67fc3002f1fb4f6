/*
 * Turns the command line into one run and its exit code. Options are parsed first; help and a
 * windowed run return early. Otherwise the script is read before the game is built, so a bad
 * script fails without loading level data. Then a headless run, or a replay of two, is played, and
 * a screenshot may follow. Errors thrown on the way are logged and become badUsage.
 */
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/exit_code.h"
#include "app/game.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "app/replay_run.h"
#include "app/script.h"
#include "app/window_runner.h"
#include "platform/core/log.h"
#include "platform/level/load_context.h"

// On a phone SDL starts the game through its own entry point, which calls
// this main; on a desktop the header changes nothing.
#include <SDL.h>
#include <SDL_main.h>

namespace {

using gunsim::ExitCode;

int code(ExitCode c) {
  return static_cast<int>(c);
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace gunsim;
  sendLogLinesToStderr();
  const std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  std::optional<Script> script;
  try {
    options = parseOptions(args);
    if (options.help) {
      std::cout << usageText();
      return code(ExitCode::done);
    }
    if (!options.headless) return code(WindowRunner(options).run());
    if (!options.script.empty()) script = readScript(options.script);
  } catch (const UsageError& e) {
    SDL_Log("gunsim: %s\nrun 'gunsim --help' for the options", e.what());
    return code(ExitCode::badUsage);
  } catch (const ScriptError& e) {
    SDL_Log("gunsim: %s", e.what());
    return code(ExitCode::badUsage);
  }

  // Built in place, since a Game cannot be copied. playTwice has to leave one in here, because the
  // code below uses it in both cases.
  std::optional<Game> game;
  std::optional<ExitCode> replayed;
  try {
    if (options.replay) {
      replayed = playTwice(options, script ? &*script : nullptr, std::cout, game);
    } else {
      game.emplace(options);
    }
  } catch (const LevelError& e) {
    SDL_Log("gunsim: bad level data: %s", e.what());
    return code(ExitCode::badUsage);
  } catch (const UsageError& e) {
    SDL_Log("gunsim: %s", e.what());
    return code(ExitCode::badUsage);
  }

  // After a replay this runner plays nothing: the result is already known.
  HeadlessRunner runner(game->world(), options.dt, std::cout);
  const ExitCode done =
      replayed ? *replayed : runner.run(script ? &*script : nullptr, options.length, options.dump);
  // Taken even when the run failed. If it cannot be written, badUsage replaces the run's own code.
  if (!options.screenshot.empty()) {
    if (std::string why =
            writeOffscreenScreenshot(game->world(), game->files(), options.screenshot);
        !why.empty()) {
      game->world().log().line(why);
      return code(ExitCode::badUsage);
    }
  }
  return code(done);
}
