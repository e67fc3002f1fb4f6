#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "app/exit_code.h"
#include "app/options.h"
#include "platform/render/renderer.h"

namespace gunsim {

class AssetRoot;
class World;

/// The logical screen the game lays out on in a window of `window` pixels: the
/// game is landscape, so a portrait window gets a 16:9 screen as wide as it,
/// letterboxed; a landscape window is the screen itself.
[[nodiscard]] glm::vec2 landscapeScreen(glm::vec2 window);

/// Where the logical screen sits in a window of `window` units so that it
/// keeps its aspect: as large as fits, centred, with bars on two sides.
[[nodiscard]] FrameTarget letterbox(glm::ivec2 window, glm::vec2 logical);

/// A point of the window (same units as `target`) on the logical screen.
[[nodiscard]] glm::vec2 logicalPoint(glm::vec2 point, const FrameTarget& target, glm::vec2 logical);

/// Frame times of a run, for `--stats`: frames a second and percentiles.
class FrameStats {
 public:
  void add(double milliseconds) { times_.push_back(milliseconds); }
  [[nodiscard]] std::size_t frames() const { return times_.size(); }
  /// The time below which `fraction` (0..1) of the frames took, in ms.
  [[nodiscard]] double percentile(double fraction) const;
  [[nodiscard]] double perSecond() const;

 private:
  std::vector<double> times_;
};

/// Plays the game in a resizable window: an SDL2 window with an OpenGL ES 3.0
/// context (multisampled where the driver offers it), the logical screen
/// letterboxed in it, real frame times (clamped) in step with the display,
/// OpenAL sound or silence where there is no device. The mouse and touch
/// drive the pointer and the fire button, keys reach the input model by SDL's
/// names ("K", "Escape", "Space"); Escape also taps the scene's "Back" control
/// and quits from the main menu; F11 toggles full screen; F12 saves a
/// screenshot in the data folder; a phone's back button is Escape. Losing
/// focus pauses the clock and the sound; being sent to the background by the
/// system also saves and pauses the sound device, and nothing is drawn until
/// the game is back; the system ending it saves and quits; a lost graphics
/// context has the renderer made again.
class WindowRunner {
 public:
  /// Longest frame the clock moves on by, in seconds: a stall is not a jump.
  static constexpr double kMaxFrame = 0.1;
  /// Called at the head of each pass of the window's loop, before its events
  /// are read: a driver of the window (a test) may push events there.
  using FrameHook = std::function<void(World&)>;

  explicit WindowRunner(const Options& options, FrameHook hook = {})
      : options_(options), hook_(std::move(hook)) {}

  /// Opens the window, plays until it is closed (or the run's length has
  /// passed), then writes the screenshot and the dump the options ask for.
  ExitCode run();

 private:
  const Options& options_;
  FrameHook hook_;
};

/// Draws the last frame of a run without a display, on a context of SDL's
/// offscreen driver, with the fonts of `files`, and writes it to `file` as
/// PNG. Returns "" or why not.
[[nodiscard]] std::string writeOffscreenScreenshot(World& world, const AssetRoot& files,
                                                   const std::filesystem::path& file);

}  // namespace gunsim
