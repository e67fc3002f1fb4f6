/*
 * Saves a picture as a PNG and picks an unused, time-stamped name for it. Picking a name does not
 * create the file, so write before asking for the next one.
 */
#include "platform/render/screenshot.h"

#include <ctime>

#include <stb_image_write.h>

namespace gunsim {

bool writePng(const std::filesystem::path& path, const Picture& picture, std::string& error) {
  if (picture.empty()) {
    error = "no frame was drawn";
    return false;
  }
  std::error_code ec;
  // A failure here is not reported by itself: the write below then fails and gives the error.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const int stride = picture.width * 4;
  if (stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(), stride) ==
      0) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::filesystem::path screenshotName(const std::filesystem::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path name = folder / ("screenshot-" + std::string(stamp) + ".png");
  // Within one second the first file has no number and the next ones get -2, -3 and so on.
  for (int n = 2; std::filesystem::exists(name); ++n) {
    name = folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  }
  return name;
}

}  // namespace gunsim
