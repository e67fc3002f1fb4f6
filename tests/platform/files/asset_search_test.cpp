/*
 * Checks the search for the asset folder: assetDirCandidates puts the possible places in order and
 * firstAssetDir picks the first one that holds an asset index. Each Layout row is built as a real
 * folder tree under the temporary directory, searched, and removed again. Two plain tests cover
 * the candidate list without an executable folder and the lookup of the running program's own
 * folder.
 */
#include "platform/files/asset_search.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files/asset_root.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;

// A prefix as an installer lays it out: the executable in bin/, the level
// design maybe beside it and maybe in share/gunsim/assets, a source tree
// elsewhere. A folder holds level design only with its asset index.
struct Layout {
  // Becomes part of both the test's name and its temporary folder, so it must be unique in the
  // table and valid in a GoogleTest name.
  std::string name;
  std::vector<std::string> made;     ///< below the prefix: index files, else folders
  std::optional<std::string> found;  ///< below the prefix, or nothing
};

class AssetSearchTest : public ::testing::TestWithParam<Layout> {
 protected:
  AssetSearchTest()
      : prefix_(fs::temp_directory_path() /
                ("gunsim_asset_search_" + GetParam().name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(prefix_);
    fs::create_directories(prefix_ / "bin");
    for (const auto& f : GetParam().made) {
      const fs::path path = prefix_ / f;
      // The last part of the path decides: "bin/assets/index.txt" becomes an index file with its
      // folders, while "bin/assets" becomes an empty folder that the search must pass over.
      if (path.filename() != AssetRoot::kIndexName) {
        fs::create_directories(path);
        continue;
      }
      fs::create_directories(path.parent_path());
      std::ofstream(path) << AssetRoot::indexText({"scenes/Launch.json"});
    }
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
    // Paths compare part by part, not by the file they lead to, so the "bin/.." of the installed
    // candidate must already be folded away for this to match.
    EXPECT_EQ(*found, prefix_ / *GetParam().found);
  } else {
    // The message is evaluated only when the check fails, which is when found holds a path, so an
    // empty optional is not dereferenced.
    EXPECT_FALSE(found.has_value()) << *found;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AssetSearchTest,
    ::testing::Values(
        Layout{"BesideWins",
               {"bin/assets/index.txt", "share/gunsim/assets/index.txt", "src/assets/index.txt"},
               "bin/assets"},
        Layout{"Installed",
               {"share/gunsim/assets/index.txt", "src/assets/index.txt"},
               "share/gunsim/assets"},
        Layout{"AFolderWithoutAnIndexIsNotLevelData",
               {"bin/assets/scenes", "share/gunsim/assets/index.txt"},
               "share/gunsim/assets"},
        Layout{"SourceTreeLast", {"share/gunsim/assets", "src/assets/index.txt"}, "src/assets"},
        Layout{"Nowhere", {"bin/assets", "share/gunsim"}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(AssetSearchTest, WithoutAnExecutableFolderThePackedRootComesBeforeTheBuiltInOne) {
  // The share path is relative to the executable's folder, so without one neither it nor the place
  // beside the executable is listed. An empty built-in folder adds no entry either.
  EXPECT_EQ(assetDirCandidates({}, "../share/gunsim/assets", "/src/assets"),
            (std::vector<fs::path>{"", "/src/assets"}));
  EXPECT_EQ(assetDirCandidates({}, "../share/gunsim/assets", {}), std::vector<fs::path>{""});
}

TEST(AssetSearchTest, TheExecutableFolderIsTheOneThisProgramRunsFrom) {
  // Linux gives the running program as the link /proc/self/exe; canonical follows it to the real
  // file.
  EXPECT_EQ(executableDir(), fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace gunsim
