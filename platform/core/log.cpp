#include "platform/core/log.h"

#include <cstdio>

#include <SDL.h>

namespace gunsim {

void Log::line(std::string text) {
  if (echo_) SDL_Log("%s", text.c_str());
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

#ifndef __ANDROID__
namespace {
// SDL puts "INFO: " before each line; the game's lines stand as they are.
void plainLine(void*, int, SDL_LogPriority, const char* message) {
  std::fprintf(stderr, "%s\n", message);
}
}  // namespace
#endif

void sendLogLinesToStderr() {
#ifndef __ANDROID__
  SDL_LogSetOutputFunction(plainLine, nullptr);
#endif
}

}  // namespace gunsim
