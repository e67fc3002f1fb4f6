/*
 * Checks which folder defaultDataDir picks when XDG_DATA_HOME is set, and when it and HOME are
 * both missing. The environment belongs to the whole process, so the fixture notes each old value
 * before changing it and puts it back in TearDown.
 */
#include "platform/prefs/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace gunsim {
namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one test and puts them back after.
class EnvTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    if (!temp_.empty()) fs::remove_all(temp_);
  }

  void replace(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    // A variable that was not set is saved as nullopt, so it is cleared again afterwards and not
    // left as an empty string.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }

  fs::path makeTemp() {
    // mkdtemp overwrites the six X's in place, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "gunsim-data-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    temp_ = pattern;
    return temp_;
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  fs::path temp_;
};

TEST_F(EnvTest, TheDataFolderIsTheUsersGameFolderAndExists) {
  const fs::path home = makeTemp();
  replace("XDG_DATA_HOME", home.c_str());
  const fs::path dir = defaultDataDir();
  EXPECT_TRUE(fs::is_directory(dir)) << dir;
  // Compares the folders themselves, not the spelling of their paths.
  EXPECT_TRUE(fs::equivalent(dir, home / "gunsim" / "gunsim")) << dir;
}

TEST_F(EnvTest, WithoutAUserFolderTheCurrentDirectoryIsUsed) {
  replace("XDG_DATA_HOME", nullptr);
  replace("HOME", nullptr);
  EXPECT_TRUE(fs::equivalent(defaultDataDir(), fs::current_path()));
}

}  // namespace
}  // namespace gunsim
