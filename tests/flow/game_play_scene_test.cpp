#include <gtest/gtest.h>

#include <string>

#include "tests/scripted_scene.h"

namespace gunsim {
namespace {

// The scripts of tests/scripts: the range's, and the gallery's.
class GamePlaySceneTest : public testing::ScriptedScene {
 protected:
  int play(const std::string& script, const std::string& scene = "GamePlay") {
    return ScriptedScene::play(scene, script);
  }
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
