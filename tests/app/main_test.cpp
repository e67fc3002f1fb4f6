/*
 * Runs the built program as a child process through the shell and checks its exit code, its log on
 * standard error and its dump on standard output. The runs of one test share a folder: input and
 * captured output are overwritten each time, while the data folder lives on, so a later run or a
 * SqlitePrefs opened by the test sees what an earlier run stored.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "flow/names.h"
#include "platform/core/log.h"
#include "platform/files/asset_root.h"
#include "platform/prefs/sqlite_prefs.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  // Stays -1 for a process that did not exit by itself, for example one ended by a signal.
  int exit = -1;
  std::string out;
  std::string err;
};

std::string slurp(const fs::path& file) {
  // A file that cannot be opened reads as empty text.
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the real binary in its own temp folder, with a fresh data folder and
// no display, and keeps what it printed.
class GunsimTest : public ::testing::Test {
 protected:
  GunsimTest() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep tests that run side by side out of each other's
    // folders.
    dir = fs::temp_directory_path() /
          ("gunsim_main_test_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
    // A folder left behind by an earlier process with the same id would bring its old store along.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  ~GunsimTest() override { fs::remove_all(dir); }

  Outcome gunsim(const std::string& args, const std::string& input = "") {
    // The temporary stream closes at the end of the statement, so the input is in the file before
    // the shell starts.
    std::ofstream(dir / "stdin.txt") << input;
    // `args` goes in unquoted so that it can hold several arguments, which leaves callers to quote
    // paths. The redirections use relative names, so the `cd` has to come first.
    const std::string command =
        "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
        GUNSIM_BINARY + "' " + args + " <stdin.txt >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    // system() gives a wait status, from which the exit code has to be extracted.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(dir / "stdout.txt"),
            slurp(dir / "stderr.txt")};
  }
  std::string headless() const { return "--headless --data-dir '" + (dir / "data").string() + "'"; }
  // Overwrites run.txt, so one script exists at a time. The returned path is also the name the
  // program puts before line numbers in its messages.
  std::string script(const std::string& text) {
    std::ofstream(dir / "run.txt") << text;
    return (dir / "run.txt").string();
  }

  fs::path dir;
};

TEST_F(GunsimTest, ARunWithoutAScriptShowsTheLaunchThenTheMenuHalfASecondLater) {
  const Outcome r = gunsim(headless());
  EXPECT_EQ(r.exit, 0) << r.err;
  const auto launch = r.err.find("scene " + std::string(kLaunchScene) + " at 0.000 s");
  const auto menu = r.err.find("scene " + std::string(kMainMenuScene) + " at 0.500 s");
  ASSERT_NE(launch, std::string::npos) << r.err;
  ASSERT_NE(menu, std::string::npos) << r.err;
  EXPECT_LT(launch, menu);
  // The log goes to standard error, which leaves standard output free for a dump that can be
  // parsed whole.
  EXPECT_EQ(r.out, "");
}

TEST_F(GunsimTest, TheReadmesDemonstrationRunGoesFromTheMenuToShotsOnTheRange) {
  // The pieces around GUNSIM_TEST_DIR are joined at compile time, so the macro has to be a string
  // literal.
  const Outcome r = gunsim(headless() + " --script '" GUNSIM_TEST_DIR "/../tools/demo.txt'");
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_NE(r.err.find("scene " + std::string(kGamePlayScene)), std::string::npos) << r.err;
}

TEST_F(GunsimTest, ASecondsRunDumpsTheMenuAndKeepsTheLaunchRecordInTheDataFolder) {
  const Outcome r = gunsim(headless() + " --seconds 1 --dump -");
  // Fatal, because parsing the output of a run that wrote no dump would throw.
  ASSERT_EQ(r.exit, 0) << r.err;
  const auto dump = nlohmann::json::parse(r.out);
  EXPECT_EQ(dump["scene"], kMainMenuScene);
  EXPECT_EQ(dump["prefs"][std::string(kFromStartKey)], 1);
  EXPECT_EQ(dump["frame"], 60);

  // Reading the store after the process has ended shows that the value reached the data folder and
  // not just the dump.
  Log log;
  log.setEcho(false);
  const SqlitePrefs stored(dir / "data", log);
  EXPECT_EQ(stored.getInt(kFromStartKey), 1);
}

TEST_F(GunsimTest, ClickingPlayOpensTheSelectionScreenOrSaysItIsNotThereYet) {
  // The menu comes at 0.5 s; a click before that would find no Play control and stop the run.
  const Outcome r = gunsim(headless() + " --script -", "wait 0.6\nclick Play\n");
  EXPECT_EQ(r.exit, 0) << r.err;
  const std::string selection(kGunSelectionScene);
  EXPECT_TRUE(r.err.find("scene " + selection + " at ") != std::string::npos ||
              r.err.find("'" + selection + "' does not exist") != std::string::npos)
      << r.err;
}

TEST_F(GunsimTest, AReplayRunPlaysAShotAndItsSlowMotionTwiceToTheSameDumpAndSavesNothing) {
  // A first visit fills the store; the replay's runs start from a copy of it.
  ASSERT_EQ(gunsim(headless() + " --scene GamePlay --frames 2").exit, 0);
  Log log;
  log.setEcho(false);
  // This SqlitePrefs is a temporary, gone before the next run opens the same folder.
  const auto saved = SqlitePrefs(dir / "data", log).all();

  const std::string file = script(
      "wait 5.1\ntapobject Pistol/TriggerTouch\nexpect pref GunBullets0 == 11\n"
      "wait 2\nclick Replay\nframes 500\nwait 1\n");
  const Outcome r =
      gunsim(headless() + " --replay --scene GamePlay --script '" + file + "' --dump -");
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_NE(r.err.find("replay: both runs end in the same state"), std::string::npos) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["prefs"]["GunBullets0"], 11);
  EXPECT_EQ(SqlitePrefs(dir / "data", log).all(), saved);
}

TEST_F(GunsimTest, AFalseExpectExitsWith3NamingItsLine) {
  const std::string file =
      script("# the launch writes FromStart\nwait 0.1\nexpect pref FromStart == 2\nwait 5\n");
  const Outcome r = gunsim(headless() + " --script '" + file + "'");
  EXPECT_EQ(r.exit, 3);
  EXPECT_NE(r.err.find(file + ":3: expect pref FromStart == 2 is false: found 1"),
            std::string::npos)
      << r.err;
}

TEST_F(GunsimTest, AScriptHoldsTheFireAxisAndAKeySendsByNameAndSeesWhatSoundsAndWaits) {
  // The tap fires once, and the axis adds shots about 0.15, 0.30 and 0.45 s later, so 12 rounds
  // become 8. The tap made while K is still down leaves 11, which shows that holding the key does
  // not refill again. Those five shots and the 3 sent to the smoke make the 8 emitted.
  const std::string file = script(R"(# The range on a first visit, a frame every 0.01 s.
wait 1
expect log line scene GamePlay at 0.000 s
# A tap leaves the pointer on the pistol's trigger; the axis fires on from there
# each time the 0.15 s fire clip ends.
tap 568 336
axis fire 1
wait 0.5
axis fire 0
expect field Pistol genericShooterGP currentammo == 8
expect field Pistol/Report AudioSource playingClip == pistol_fire
# K held refills once, on the frame it goes down.
keydown K
frames 1
expect field Pistol genericShooterGP currentammo == 12
wait 1
tap 568 336
frames 5
expect field Pistol genericShooterGP currentammo == 11
keyup K
send Pistol reloadbullets
expect field Pistol genericShooterGP currentammo == 12
send Pistol/Body/Smoke emit 3
expect field Pistol/Body/Smoke ParticleEmitter emitted == 8
expect field Pistol AnimationPlayer playingClip == pistol_ready
# The last shot's kick has settled by the dump.
wait 1
)");
  const Outcome r =
      gunsim(headless() + " --scene GamePlay --dt 0.01 --script '" + file + "' --dump -");
  ASSERT_EQ(r.exit, 0) << r.err;
  const auto dump = nlohmann::json::parse(r.out);
  // Gives a null value for a path not in the dump, so a comparison with it fails instead of
  // matching.
  auto object = [&dump](const std::string& path) {
    for (const auto& o : dump["objects"]) {
      if (o["path"] == path) return o;
    }
    return nlohmann::json();
  };
  // Exact equality works here because the dump's decimals parse to the same doubles as these
  // literals.
  EXPECT_EQ(object("Pistol")["rotation"], nlohmann::json({0.55, 175.89, 0.0}));
  // The hints showed at 2 s; their hiding waits for 5 s.
  const auto controller = object("Range")["components"].at(0);
  EXPECT_EQ(controller["kind"], "GamePlayScript");
  EXPECT_EQ(controller["pendingCalls"], nlohmann::json({{"TutorialDisable", 1}}));
}

TEST_F(GunsimTest, BadLevelDataExitsWith2NamingTheFileAndThePath) {
  const std::string launch = "scenes/" + std::string(kLaunchScene) + ".json";
  // The folders have to exist first: ofstream creates none, and a failed open would go unnoticed
  // here.
  fs::create_directories(dir / "level" / "scenes");
  std::ofstream(dir / "level" / launch)
      << R"({"objects": [{"name": "Startup", "components": [{"kind": "Nonesuch"}]}]})";
  std::ofstream(dir / "level" / AssetRoot::kIndexName) << AssetRoot::indexText({launch});
  const Outcome r = gunsim(headless() + " --assets '" + (dir / "level").string() + "'");
  EXPECT_EQ(r.exit, 2);
  EXPECT_NE(r.err.find("scenes/" + std::string(kLaunchScene) + ".json: /objects/0/components/0"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("Nonesuch"), std::string::npos) << r.err;
}

TEST_F(GunsimTest, BadUsageExitsWith2AndSaysWhy) {
  struct Case {
    std::string args;
    std::string says;
  };
  const std::string run = headless();
  for (const Case& c :
       {Case{run + " --frames x", "--frames wants a whole number"},
        Case{run + " --scene Nowhere", "there is no scene 'Nowhere'"},
        Case{run + " --script -", "<stdin>:2: unknown command 'jump'"},
        Case{run + " --assets /nonexistent", "/nonexistent/index.txt: no asset index there"},
        Case{"--seconds 1", "--headless"}}) {
    // The input is the same for all cases, but only the one with `--script -` asks for it; `jump`
    // on its second line is what that case reports.
    const Outcome r = gunsim(c.args, "wait 1\njump\n");
    EXPECT_EQ(r.exit, 2) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
  }
}

}  // namespace
}  // namespace gunsim
