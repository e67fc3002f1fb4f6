#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/game_time.h"

namespace gunsim {

/// The longest span a command line or a script may give, in seconds (about
/// 30 years: the clock's microseconds stay far from overflowing).
inline constexpr double kMaxSeconds = 1e9;

/// A command line that cannot be run; the text says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// How long a run lasts beyond its script: game time or a number of frames.
struct RunLength {
  enum class Unit { none, seconds, frames };
  Unit unit = Unit::none;
  Micros time = 0;           ///< with Unit::seconds
  std::uint64_t frames = 0;  ///< with Unit::frames
};

/// The `gunsim` command line, checked.
struct Options {
  bool help = false;
  bool headless = false;
  std::optional<std::filesystem::path> assets;   ///< unset: the game's own, searched for
  std::optional<std::filesystem::path> dataDir;  ///< unset: the platform's data folder
  std::uint64_t seed = 1;
  std::string scene;  ///< empty: the launch scene
  Micros dt = toMicros(1.0 / 60.0);
  RunLength length;
  std::string script;                ///< a file, "-" for standard input, or empty
  std::string dump;                  ///< a file, "-" for standard output, or empty
  glm::vec2 size{1280.0f, 720.0f};   ///< logical screen, pixels; also the window's first size
  bool fullscreen = false;           ///< the window starts full screen
  std::filesystem::path screenshot;  ///< a PNG of the last frame at exit, or empty
  bool stats = false;                ///< frame times and start-up on stderr at exit
  bool replay = false;               ///< headless: the run twice, the dumps compared
  /// Anti-aliasing samples a pixel of the window, 0 for none; -1 chooses: 4
  /// on a graphics card, none where the driver draws on the CPU.
  int samples = -1;
};

/// Reads the arguments after the program name. Throws UsageError.
[[nodiscard]] Options parseOptions(std::span<const std::string> args);

/// The level design folder of a run: the one --assets gives, else the first
/// of `candidates` that holds level design. Throws UsageError naming every
/// place looked when none does.
[[nodiscard]] std::filesystem::path chooseAssetDir(
    const Options& options, std::span<const std::filesystem::path> candidates);

/// The help text.
[[nodiscard]] std::string usageText();

}  // namespace gunsim
