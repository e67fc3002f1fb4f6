#pragma once

#include <filesystem>
#include <string>

#include "platform/render/renderer.h"

namespace gunsim {

/// Writes `picture` as a PNG file. Returns false, with the reason in `error`,
/// when the picture is empty or the file cannot be written.
bool writePng(const std::filesystem::path& path, const Picture& picture, std::string& error);

/// A fresh name for a screenshot in `folder`: "screenshot-<date>-<time>.png",
/// with a number added when that file exists already.
[[nodiscard]] std::filesystem::path screenshotName(const std::filesystem::path& folder);

}  // namespace gunsim
