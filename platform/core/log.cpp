#include "platform/core/log.h"

#include <cstdio>

namespace gunsim {

void Log::line(std::string text) {
  if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
  if (lines_.size() == kKeptLines) {
    lines_.erase(lines_.begin());
    ++dropped_;
  }
  lines_.push_back(std::move(text));
}

bool Log::contains(std::string_view text) const {
  for (const auto& l : lines_) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace gunsim
