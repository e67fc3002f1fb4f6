#include "platform/files/asset_search.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace gunsim {
namespace {

namespace fs = std::filesystem;

// A prefix as an installer lays it out: the executable in bin/, the level
// design maybe beside it and maybe in share/gunsim/assets, a source tree
// elsewhere. A folder holds level design only with its scenes folder.
struct Layout {
  std::string name;
  std::vector<std::string> folders;  ///< made below the prefix
  std::optional<std::string> found;  ///< below the prefix, or nothing
};

class AssetSearchTest : public ::testing::TestWithParam<Layout> {
 protected:
  AssetSearchTest()
      : prefix_(fs::temp_directory_path() /
                ("gunsim_asset_search_" + GetParam().name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(prefix_);
    fs::create_directories(prefix_ / "bin");
    for (const auto& f : GetParam().folders) fs::create_directories(prefix_ / f);
  }
  ~AssetSearchTest() override { fs::remove_all(prefix_); }

  fs::path prefix_;
};

TEST_P(AssetSearchTest, TakesTheFirstFolderThatHoldsLevelDesign) {
  const auto candidates =
      assetDirCandidates(prefix_ / "bin", "../share/gunsim/assets", prefix_ / "src/assets");
  const auto found = firstAssetDir(candidates);
  if (GetParam().found) {
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, prefix_ / *GetParam().found);
  } else {
    EXPECT_FALSE(found.has_value()) << *found;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AssetSearchTest,
    ::testing::Values(
        Layout{"BesideWins",
               {"bin/assets/scenes", "share/gunsim/assets/scenes", "src/assets/scenes"},
               "bin/assets"},
        Layout{"Installed",
               {"share/gunsim/assets/scenes", "src/assets/scenes"},
               "share/gunsim/assets"},
        Layout{"StrayFolderBesideIsNotLevelData",
               {"bin/assets/sounds", "share/gunsim/assets/scenes"},
               "share/gunsim/assets"},
        Layout{"SourceTreeLast", {"share/gunsim/assets", "src/assets/scenes"}, "src/assets"},
        Layout{"Nowhere", {"bin/assets", "share/gunsim"}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(AssetSearchTest, WithoutAnExecutableFolderOnlyTheBuiltInOneIsLeft) {
  EXPECT_EQ(assetDirCandidates({}, "../share/gunsim/assets", "/src/assets"),
            std::vector<fs::path>{"/src/assets"});
  EXPECT_TRUE(assetDirCandidates({}, "../share/gunsim/assets", {}).empty());
}

TEST(AssetSearchTest, TheExecutableFolderIsTheOneThisProgramRunsFrom) {
  EXPECT_EQ(executableDir(), fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace gunsim
