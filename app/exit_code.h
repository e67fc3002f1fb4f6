#pragma once

namespace gunsim {

/// What `gunsim` returns to the shell.
enum class ExitCode : int {
  done = 0,
  badUsage = 2,  ///< a bad option, script line or level file
  expectFailed = 3,
  replayDiffers = 4,  ///< --replay: the second run did not end as the first
};

}  // namespace gunsim
