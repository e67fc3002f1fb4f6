#include "platform/files/asset_search.h"

#include <algorithm>

#include <SDL.h>

#include "platform/files/asset_root.h"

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
  // A phone app has no folder of its own to look in: its assets are packed
  // into it, at a root of relative names.
  if (exeDir.empty()) out.emplace_back();
  if (!exeDir.empty()) {
    out.push_back(exeDir / "assets");
    out.push_back((exeDir / installed).lexically_normal());
  }
  if (!builtIn.empty()) out.push_back(builtIn);
  return out;
}

bool holdsLevelData(const fs::path& dir) {
  SDL_RWops* index = SDL_RWFromFile((dir / AssetRoot::kIndexName).string().c_str(), "rb");
  if (index == nullptr) return false;
  SDL_RWclose(index);
  return true;
}

std::optional<fs::path> firstAssetDir(std::span<const fs::path> candidates) {
  const auto found = std::ranges::find_if(candidates, holdsLevelData);
  if (found == candidates.end()) return std::nullopt;
  return *found;
}

}  // namespace gunsim
