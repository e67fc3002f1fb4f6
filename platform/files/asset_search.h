#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace gunsim {

/// The folder the running executable is in (symbolic links resolved), from
/// the platform's base path; needs no SDL_Init. Empty when the platform
/// cannot say.
[[nodiscard]] std::filesystem::path executableDir();

/// The asset roots that may hold the game's level design, in the order they
/// are tried: "assets" beside the executable, then `installed` taken from the
/// executable's folder (the installed share folder), then `builtIn` (the
/// source tree of a developer build). Without an executable folder (a phone
/// app) the packed assets come first: the empty root of relative names, then
/// `builtIn`; an empty `builtIn` is left out.
[[nodiscard]] std::vector<std::filesystem::path> assetDirCandidates(
    const std::filesystem::path& exeDir, const std::filesystem::path& installed,
    const std::filesystem::path& builtIn);

/// Whether `dir` holds level design: an asset root with its index in it.
[[nodiscard]] bool holdsLevelData(const std::filesystem::path& dir);

/// The first of `candidates` that holds level design, or nothing.
[[nodiscard]] std::optional<std::filesystem::path> firstAssetDir(
    std::span<const std::filesystem::path> candidates);

}  // namespace gunsim
