#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/exit_code.h"
#include "app/options.h"
#include "app/script.h"
#include "platform/core/game_time.h"

namespace gunsim {

class World;

/// Plays a World frame by frame with no window: the lines of an input script
/// between frames, then frames until the run's length, and a state dump at
/// the end. A line goes to the World's log whenever a scene loads, with the
/// game time of the frame that loaded it.
///
/// A tap is two frames: one with the pointer down, one with it up (controls
/// fire on the release). `key` is the same with a key; `hold` keeps the
/// pointer down for its seconds (at least one frame), then releases it for a
/// frame. `press`, `release` and `input` only report their event, which the
/// next frame sees, as do `keydown`, `keyup` and `axis`, which hold until
/// changed. `tapobject` taps where the object's collider centre appears
/// through the main camera. `send` runs an operation by name between frames,
/// as a message from the object up through its ancestors or down through its
/// descendants, its argument read as the operation wants it.
class HeadlessRunner {
 public:
  /// How long a run with neither a script nor a length lasts.
  static constexpr Micros kDefaultRun = kMicrosPerSecond;

  /// `dumpOut` takes dumps to "-".
  HeadlessRunner(World& world, Micros dt, std::ostream& dumpOut);

  /// Plays `script` (or none), runs until `length` has passed since the
  /// start, writes the dump to `dumpTarget` unless it is empty, and returns
  /// the exit code. A failed line stops the run with one line in the log.
  ExitCode run(const Script* script, const RunLength& length, const std::string& dumpTarget);

 private:
  struct Stop {
    ExitCode code;
    std::string why;
  };

  void frame();
  void framesFor(Micros span);
  void tap(glm::vec2 pixel);
  std::optional<Stop> execute(const Command& command);
  std::optional<Stop> tapObject(const std::string& path);
  std::optional<Stop> click(const std::string& name);
  std::optional<Stop> send(const Command& command);
  void noteScene(Micros at);

  World& world_;
  Micros dt_;
  std::ostream& dumpOut_;
  std::string shownScene_;
};

}  // namespace gunsim
