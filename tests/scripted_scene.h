#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace gunsim::testing {

/// Plays the scripts of tests/scripts against the real binary and the game's
/// own level design, a frame every 0.01 s, on a data dir of their own.
class ScriptedScene : public ::testing::Test {
 protected:
  ScriptedScene() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    // A table's row names carry slashes: one folder, not a tree.
    std::replace(name.begin(), name.end(), '/', '_');
    data = std::filesystem::temp_directory_path() /
           ("gunsim_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
  }
  ~ScriptedScene() override { std::filesystem::remove_all(data); }

  /// Runs `script` from `scene` and returns the exit code; the log is kept in `log`.
  int play(const std::string& scene, const std::string& script) {
    const std::filesystem::path err = data / "stderr.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(GUNSIM_BINARY) +
                                "' --headless --scene " + scene + " --dt 0.01 --assets '" +
                                GUNSIM_ASSET_DIR + "' --data-dir '" + (data / "store").string() +
                                "' --script '" + GUNSIM_TEST_DIR + "/scripts/" + script +
                                "' >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(err);
    log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path data;
  std::string log;
};

/// A row of a table of scripts: played in turn on one data dir, from
/// `scene`, each must run to its end with every expect true. The test is in
/// tests/flow/game_play_scene_test.cpp; other folders add their own rows with
/// INSTANTIATE_TEST_SUITE_P(..., ScenePlayTest, ..., scenePlayName).
struct ScenePlay {
  std::string name;  ///< what the scripts show, as the row's name
  std::string scene;
  std::vector<std::string> scripts;
  /// Shown by the test runner for the row: its name, not its bytes.
  friend void PrintTo(const ScenePlay& row, std::ostream* out) { *out << row.name; }
};

class ScenePlayTest : public ScriptedScene, public ::testing::WithParamInterface<ScenePlay> {};

inline std::string scenePlayName(const ::testing::TestParamInfo<ScenePlay>& info) {
  return info.param.name;
}

}  // namespace gunsim::testing
