#include "app/decimal.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace gunsim {

std::optional<double> parseDecimal(std::string_view text) {
  // strtod rounds as exactly as any reader but takes more than a decimal
  // number: leading space, a plus sign and hexadecimal are refused first. Not
  // every C++ library reads doubles with from_chars yet. The game never
  // changes the C locale, so the decimal point is '.'.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) ||
      text.front() == '+') {
    return std::nullopt;
  }
  const std::string_view magnitude = text.front() == '-' ? text.substr(1) : text;
  if (magnitude.size() > 1 && magnitude[0] == '0' && (magnitude[1] == 'x' || magnitude[1] == 'X')) {
    return std::nullopt;
  }
  const std::string terminated(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(terminated.c_str(), &end);
  if (errno == ERANGE || end != terminated.c_str() + terminated.size()) return std::nullopt;
  return value;
}

}  // namespace gunsim
