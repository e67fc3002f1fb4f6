#pragma once

#include <string>

#include "app/script.h"

namespace gunsim {

class World;

/// Whether an `expect` holds, and what was found (for the failure line).
struct Verdict {
  bool holds = false;
  std::string found;
};

/// Checks `expect` against the game as it is between frames. Numbers compare
/// as numbers (floats equal within float precision); a field's value is read
/// through its codec, as the state dump shows it, and VALUE is taken as JSON
/// where it parses as JSON and as text otherwise.
[[nodiscard]] Verdict evaluate(const Expect& expect, World& world);

/// `a OP b`; unless `exact`, values within float precision count as equal.
[[nodiscard]] bool compareNumbers(double a, Compare op, double b, bool exact);

}  // namespace gunsim
