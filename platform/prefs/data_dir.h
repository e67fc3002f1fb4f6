#pragma once

#include <filesystem>

namespace gunsim {

/// The per-user folder where the game keeps its saved state: the platform's
/// preference path for "gunsim" (created if missing; on Android the app's
/// internal storage). Falls back to the current directory, saying why in
/// SDL's log, when the platform gives none.
[[nodiscard]] std::filesystem::path defaultDataDir();

}  // namespace gunsim
