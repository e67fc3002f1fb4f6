#pragma once

#include <string>
#include <string_view>

#include "platform/level/load_context.h"

namespace gunsim {

/// `parent` extended by one key or index, as a JSON pointer ("/objects/2").
inline std::string pointerTo(std::string_view parent, std::string_view key) {
  std::string out(parent);
  out += '/';
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

inline std::string pointerTo(std::string_view parent, std::size_t index) {
  return pointerTo(parent, std::to_string(index));
}

/// "<pointer>: <reason>", or the reason alone when it concerns the whole file.
inline std::string atPointer(std::string_view pointer, std::string_view reason) {
  return pointer.empty() ? std::string(reason) : std::string(pointer) + ": " + std::string(reason);
}

/// Refuses level data at `pointer` within the file being read.
[[noreturn]] inline void refuse(std::string_view pointer, std::string_view reason) {
  throw LevelError(atPointer(pointer, reason));
}

}  // namespace gunsim
