#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/level/assets.h"

namespace gunsim::testing {

/// An asset directory of the current test's own, removed with it.
class AssetFolder {
 public:
  AssetFolder()
      : path_(std::filesystem::path(::testing::TempDir()) /
              ("assets_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(path_);
  }
  ~AssetFolder() { std::filesystem::remove_all(path_); }
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  /// Writes `text` to `file` ("scenes/range.json"), making its folder.
  void write(const std::string& file, const std::string& text) const {
    std::filesystem::create_directories((path_ / file).parent_path());
    std::ofstream(path_ / file, std::ios::binary) << text;
  }
  void remove(const std::string& file) const { std::filesystem::remove(path_ / file); }

  /// The loader's refusal of the folder, or "" when it loads.
  std::string refusal(Kinds& kinds) const {
    try {
      (void)loadAssets(path_, kinds);
    } catch (const LevelError& e) {
      return e.what();
    }
    return "";
  }

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace gunsim::testing
