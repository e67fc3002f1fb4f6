#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/files/asset_root.h"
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

  /// Writes `text` to `file` ("scenes/range.json"), making its folder, and
  /// names it in the folder's index.
  void write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories((path_ / file).parent_path());
    std::ofstream(path_ / file, std::ios::binary) << text;
    files_.insert(file);
    writeIndex();
  }
  void remove(const std::string& file) {
    std::filesystem::remove(path_ / file);
    files_.erase(file);
    writeIndex();
  }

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
  void writeIndex() const {
    std::filesystem::create_directories(path_);
    std::ofstream(path_ / AssetRoot::kIndexName, std::ios::binary) << AssetRoot::indexText(files_);
  }

  std::filesystem::path path_;
  std::set<std::string> files_;
};

}  // namespace gunsim::testing
