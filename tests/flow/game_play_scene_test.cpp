#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace gunsim {
namespace {

namespace fs = std::filesystem;

// Plays the scripts of tests/scripts (the range's, and the gallery's) against the real binary and
// the game's own level design, a frame every 0.01 s, on a data dir of their own.
class GamePlaySceneTest : public ::testing::Test {
 protected:
  GamePlaySceneTest() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    data = fs::temp_directory_path() /
           ("gunsim_game_play_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
  }
  ~GamePlaySceneTest() override { fs::remove_all(data); }

  /// Runs `script` from `scene` and returns the exit code; the log is kept in `log`.
  int play(const std::string& script, const std::string& scene = "GamePlay") {
    const fs::path err = data / "stderr.txt";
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

  fs::path data;
  std::string log;
};

TEST_F(GamePlaySceneTest, TheFirstVisitFillsShowsHintsFiresAndReloads) {
  EXPECT_EQ(play("range_first_visit.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, ASecondVisitStartsEveryGunWithItsSavedRounds) {
  ASSERT_EQ(play("range_first_visit.txt"), 0) << log;
  EXPECT_EQ(play("range_second_visit.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, ASpentReserveFiresNothingUntilKLoadsAFullClip) {
  EXPECT_EQ(play("range_empty_reserve.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, ATouchSwingsTheBatAndTheDummyInReachTakesTheBlow) {
  EXPECT_EQ(play("range_bat_swing.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, ATouchThrowsAGrenadeThatExplodesDownrangeAndKHandsOutFiveAgain) {
  EXPECT_EQ(play("range_grenade_throw.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, TheGallerysBatSwingsAndItsArmThrowsAsTheLevelLaysThemOut) {
  EXPECT_EQ(play("gallery_bat_grenade.txt", "gunselection"), 0) << log;
}

TEST_F(GamePlaySceneTest, ATotallyEmptyGunPromptsForRefillAndTheRefillControlLoadsAClip) {
  EXPECT_EQ(play("range_refill.txt"), 0) << log;
  EXPECT_EQ(play("range_refill_shotgun.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, BackReturnsToTheGalleryAtTheRangesGun) {
  EXPECT_EQ(play("range_back.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, TheMachineGunsBeltShowsTheCountAndEachReloadRefillsAt35Percent) {
  EXPECT_EQ(play("range_machinegun.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, TheRevolverReloadsChamberByChamberWhileTheReserveLasts) {
  EXPECT_EQ(play("range_revolver.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, NextStepsThroughEveryGunAndTheCounterShowsEachOnesSavedRounds) {
  EXPECT_EQ(play("range_next_gun.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, TheShotgunPumpsBetweenShotsAndReloadsShellByShell) {
  EXPECT_EQ(play("range_shotgun.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, TheSluggerSendsASlugWithEveryShotThatReachesAndMarksACan) {
  EXPECT_EQ(play("range_slugger.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, TheLauncherFlashesInTurnReloadsInStagesAndItsGrenadesBlast) {
  EXPECT_EQ(play("range_launcher.txt"), 0) << log;
}

}  // namespace
}  // namespace gunsim
