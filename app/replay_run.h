#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/exit_code.h"
#include "app/game.h"
#include "app/options.h"
#include "app/script.h"

namespace gunsim {

/// Where two texts part: the line number (from 1) and that line of each
/// ("(the text ends)" for a text that has no such line).
struct LineDifference {
  std::size_t line = 0;
  std::string first;
  std::string second;
};

/// The first line where `a` and `b` differ, or none when they are the same.
[[nodiscard]] std::optional<LineDifference> firstDifference(const std::string& a,
                                                            const std::string& b);

/// `--replay`: plays `script` (or none) for the options' length twice, each
/// time in a new game from the same start (the options' seed and scene) on a
/// copy of the store as it is saved now, so that neither run changes what is
/// saved. The two state dumps must match line for line: the first line that
/// differs goes to stderr and the answer is `replayDiffers`. A run that fails
/// on its own (a false expect, a bad line) answers with its code at once.
/// The dump is written to the options' target once both runs agree; `game` is
/// left holding the second run, for a screenshot. Throws what Game throws.
ExitCode playTwice(const Options& options, const Script* script, std::ostream& dumpOut,
                   std::optional<Game>& game);

}  // namespace gunsim
