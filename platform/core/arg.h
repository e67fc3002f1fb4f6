#pragma once

#include <string>
#include <variant>

namespace gunsim {

/// The one optional argument of an operation called by name (messages, controls).
using Arg = std::variant<std::monostate, int, float, std::string>;

/// What an operation called by name takes.
enum class ArgType { none, integer, number, text };

}  // namespace gunsim
