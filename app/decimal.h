#pragma once

#include <optional>
#include <string_view>

namespace gunsim {

/// A decimal number written in an option or a script ("0.02", "-3", ".5",
/// "1e-3"), the whole text and nothing else: no space around it, no plus sign,
/// no hexadecimal. Nothing when the text is no such number or lies past the
/// range of a double.
[[nodiscard]] std::optional<double> parseDecimal(std::string_view text);

}  // namespace gunsim
