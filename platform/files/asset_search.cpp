#include "platform/files/asset_search.h"

#include <algorithm>
#include <system_error>

#include <SDL.h>

namespace gunsim {

namespace fs = std::filesystem;

fs::path executableDir() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return {};
  // The base path ends in a separator; its parent is the folder itself.
  fs::path dir = fs::path(base).parent_path();
  SDL_free(base);
  return dir;
}

std::vector<fs::path> assetDirCandidates(const fs::path& exeDir, const fs::path& installed,
                                         const fs::path& builtIn) {
  std::vector<fs::path> out;
  if (!exeDir.empty()) {
    out.push_back(exeDir / "assets");
    out.push_back((exeDir / installed).lexically_normal());
  }
  if (!builtIn.empty()) out.push_back(builtIn);
  return out;
}

bool holdsLevelData(const fs::path& dir) {
  std::error_code error;
  return fs::is_directory(dir / "scenes", error);
}

std::optional<fs::path> firstAssetDir(std::span<const fs::path> candidates) {
  const auto found = std::ranges::find_if(candidates, holdsLevelData);
  if (found == candidates.end()) return std::nullopt;
  return *found;
}

}  // namespace gunsim
