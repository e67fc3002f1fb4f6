#include "platform/prefs/data_dir.h"

#include <string>
#include <system_error>

#include <SDL.h>

namespace gunsim {

std::filesystem::path defaultDataDir() {
  if (char* path = SDL_GetPrefPath("gunsim", "gunsim")) {
    std::filesystem::path dir(path);
    SDL_free(path);
    return dir;
  }
  // The folder is needed before the World, and so its log, exists: the reason
  // goes to SDL's log, where the log's lines go too.
  const std::string reason = SDL_GetError();
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) here = ".";
  SDL_Log("prefs: the platform gives no data folder (%s); using %s",
          reason.empty() ? "no reason given" : reason.c_str(), here.c_str());
  return here;
}

}  // namespace gunsim
