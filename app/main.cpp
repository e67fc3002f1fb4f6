#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/exit_code.h"
#include "app/game.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "app/script.h"
#include "platform/level/load_context.h"

namespace {

using gunsim::ExitCode;

int code(ExitCode c) {
  return static_cast<int>(c);
}

bool set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// The window comes with its own runner; until then a run without --headless
// can only say why it stops. SDL falls back to an offscreen device when
// nothing else opens, so only a display, or a video driver asked for by
// name, counts.
int runInWindow() {
  const bool asked = set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
  if (!asked || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr,
                 "gunsim: there is no display to open a window on (%s); "
                 "run 'gunsim --headless' to play without one\n",
                 asked ? SDL_GetError() : "DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset");
    return code(ExitCode::badUsage);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  std::fprintf(stderr,
               "gunsim: this build has no window yet; run 'gunsim --headless' to play without "
               "one\n");
  return code(ExitCode::badUsage);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace gunsim;
  const std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  std::optional<Script> script;
  try {
    options = parseOptions(args);
    if (options.help) {
      std::cout << usageText();
      return code(ExitCode::done);
    }
    if (!options.headless) return runInWindow();
    if (!options.script.empty()) script = readScript(options.script);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "gunsim: %s\nrun 'gunsim --help' for the options\n", e.what());
    return code(ExitCode::badUsage);
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "gunsim: %s\n", e.what());
    return code(ExitCode::badUsage);
  }

  std::optional<Game> game;
  try {
    game.emplace(options);
  } catch (const LevelError& e) {
    std::fprintf(stderr, "gunsim: bad level data: %s\n", e.what());
    return code(ExitCode::badUsage);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "gunsim: %s\n", e.what());
    return code(ExitCode::badUsage);
  }

  HeadlessRunner runner(game->world(), options.dt, std::cout);
  return code(runner.run(script ? &*script : nullptr, options.length, options.dump));
}
