/*
 * Checks AssetRoot and Assets::load against small folders that the tests write to disk themselves.
 * The fixture writes the files and the index separately, so a test can name a file that is not
 * there or leave out one that is. An AssetRoot is then made over the folder and asked what it
 * lists and reads, and refusals are compared by the text of the exception. The last test runs the
 * CMake index script as a separate process and reads its result back through AssetRoot.
 */
#include "platform/files/asset_root.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/level/assets.h"
#include "platform/level/kinds.h"
#include "platform/platform_kinds.h"
#include "tests/test_folder.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;

// What `run` throws, or "" when it throws nothing.
template <class Run>
std::string refusalOf(Run run) {
  // Only exceptions derived from std::exception become text; others pass through and fail the
  // test. Callers search the text for an expected phrase, so the "" of a run that threw nothing
  // fails their check too.
  try {
    run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// A tiny asset folder of the test's own: files written as given, the index
// written as given (or by the build's script), so the two can disagree.
class AssetRootTest : public ::testing::Test {
 protected:
  AssetRootTest() : dir(testing::freshTestFolder("gunsim_asset_root_")) {}
  ~AssetRootTest() override { fs::remove_all(dir); }

  void write(const std::string& file, const std::string& text) const {
    fs::create_directories((dir / file).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before anything reads it. Opening it this way also empties an existing
    // file, which lets a test replace its index.
    std::ofstream(dir / file, std::ios::binary) << text;
  }
  void index(const std::string& text) const { write(AssetRoot::kIndexName, text); }

  // The build's index script on the folder; its exit code, its words in `said`.
  int indexScript(bool check, std::string& said) const {
    // The output goes beside the asset folder, not into it, so the script does not find an extra
    // file while it looks through the folder.
    const fs::path out = dir.parent_path() / (dir.filename().string() + ".out");
    // CMake needs the -D definitions ahead of -P, or the script would not see them. Each path is
    // in single quotes so that the shell keeps one with spaces whole.
    const std::string command = std::string("'") + GUNSIM_CMAKE + "' -DASSETS='" + dir.string() +
                                "'" + (check ? " -DCHECK=ON" : "") + " -P '" + GUNSIM_TEST_DIR +
                                "/../tools/asset_index.cmake' >'" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    said.assign(std::istreambuf_iterator<char>(in), {});
    fs::remove(out);
    // std::system gives a wait status, not an exit code: on Linux, a script that exits with 1
    // gives 256, which WEXITSTATUS turns back into 1. A run ended by a signal has no exit code and
    // counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_F(AssetRootTest, IndexedFilesAreReadWholeAndListedByFolder) {
  const std::string big(40'000, 'x');  // more than one read of the stream
  write("sounds/b.json", big);
  write("sounds/a.wav", "RIFF");
  write("soundscape/c.json", "{}");
  write("scenes/Menu.json", "{}");
  // Mixes a note, CRLF and LF line ends and an empty line, and names b.json before a.wav. The
  // listing expected below is sorted, and "sounds" must not take in soundscape/c.json, which only
  // starts with the same letters.
  index("# a note\r\nsounds/b.json\r\n\nsounds/a.wav\nsoundscape/c.json\nscenes/Menu.json\n");
  const AssetRoot root(dir);
  EXPECT_EQ(root.filesIn("sounds"), (std::vector<std::string>{"sounds/a.wav", "sounds/b.json"}));
  EXPECT_EQ(root.filesIn("clips"), std::vector<std::string>{});
  EXPECT_TRUE(root.contains("scenes/Menu.json"));
  EXPECT_FALSE(root.contains("# a note"));
  const auto bytes = root.read("sounds/b.json");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);
  EXPECT_TRUE(root.read("soundscape/c.json").size() == 2);
}

TEST_F(AssetRootTest, MissingIndexUnindexedOrUnreadableFilesAreRefusedByName) {
  // The braces matter: AssetRoot(dir); would declare a new variable called dir instead of building
  // a root from the fixture's folder.
  const std::string noIndex = refusalOf([&] { AssetRoot{dir}; });
  EXPECT_NE(noIndex.find((dir / "index.txt").string() + ": no asset index there"),
            std::string::npos)
      << noIndex;
  EXPECT_NE(noIndex.find("asset_index.cmake"), std::string::npos) << "it says how to make one";

  write("fonts/Sans.ttf", "font");
  write("fonts/Bold.ttf", "font");
  // A folder under a font's name: on Linux a folder can be opened for reading and only the read
  // itself fails, so checking the open alone would not be enough.
  fs::create_directories(dir / "fonts/Folder.ttf");
  index("fonts/Bold.ttf\nfonts/Gone.ttf\nfonts/Folder.ttf\n");
  // Building the root succeeds although Gone.ttf is missing and Folder.ttf is a folder; those
  // entries are refused only when they are read.
  const AssetRoot root(dir);
  struct Case {
    const char* file;
    const char* says;
  };
  for (const Case& c : {Case{"fonts/Sans.ttf", "fonts/Sans.ttf: not in the asset index"},
                        Case{"fonts/Gone.ttf", "fonts/Gone.ttf: cannot be read"},
                        Case{"fonts/Folder.ttf", "fonts/Folder.ttf: cannot be read"}}) {
    const std::string why = refusalOf([&] { (void)root.read(c.file); });
    EXPECT_NE(why.find(c.says), std::string::npos) << c.file << ": " << why;
  }
  EXPECT_EQ(root.read("fonts/Bold.ttf").size(), 4u);
}

TEST_F(AssetRootTest, TheLevelDataIsWhatTheIndexNamesAndAFileItNamesMustBeThere) {
  Kinds kinds;
  addPlatformKinds(kinds);
  write("scenes/Menu.json", R"({"objects": [{"name": "Title"}]})");
  write("scenes/Extra.json", R"({"objects": []})");
  index("scenes/Menu.json\n");
  EXPECT_EQ(Assets::load(dir, kinds).sceneNames(), std::vector<std::string>{"Menu"})
      << "a file the index leaves out is not seen";

  struct Case {
    const char* index;
    const char* says;
  };
  for (const Case& c :
       {Case{"scenes/Menu.json\nscenes/Lost.json\n", "scenes/Lost.json: cannot be read"},
        Case{"scenes/\n", "scenes/: only files are read here"},
        Case{"scenes/old/Menu.json\n", "scenes/old/Menu.json: only files are read here"}}) {
    // Replaces the index of the round before. The file scenes/old/Menu.json is never written, yet
    // the message expected is about its path, so the form of a path has to be checked before the
    // file is opened.
    index(c.index);
    const std::string why = refusalOf([&] { (void)Assets::load(dir, kinds); });
    EXPECT_NE(why.find(c.says), std::string::npos) << c.index << why;
  }
}

TEST_F(AssetRootTest, TheBuildsScriptCatchesAStaleIndexAndWritesItAfresh) {
  write("scenes/Menu.json", "{}");
  write("sounds/README.md", "notes for people");
  write("sounds/.hidden.json", "{}");
  write("sounds/shot.wav", "RIFF");
  // The index leaves out sounds/shot.wav, which is on disk, so the check has to fail before the
  // script is run to write a new index.
  index(AssetRoot::indexText({"scenes/Menu.json"}));
  std::string said;
  EXPECT_NE(indexScript(true, said), 0);
  EXPECT_NE(said.find("is stale"), std::string::npos) << said;

  EXPECT_EQ(indexScript(false, said), 0) << said;
  EXPECT_EQ(indexScript(true, said), 0) << said;
  const AssetRoot root(dir);
  EXPECT_EQ(root.filesIn("sounds"), std::vector<std::string>{"sounds/shot.wav"})
      << "notes, hidden files and the index itself are left out";
  EXPECT_TRUE(root.contains("scenes/Menu.json"));
  EXPECT_FALSE(root.contains(AssetRoot::kIndexName));

  // The index just written still names this file, so it is now wrong the other way round: an entry
  // without a file.
  fs::remove(dir / "sounds/shot.wav");
  EXPECT_NE(indexScript(true, said), 0) << "a file gone is stale too";
}

}  // namespace
}  // namespace gunsim
