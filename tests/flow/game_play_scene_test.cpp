/*
 * Runs text scripts against whole scenes, one test for each row of the table at the end. A row
 * gives the test's name, the scene to open and one or more scripts, and the expectations are
 * written in the scripts themselves. To cover new behaviour, add a script and a row; the test body
 * stays as it is.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/scripted_scene.h"

namespace gunsim {
namespace {

using testing::ScenePlay;
using testing::ScenePlayTest;

TEST_P(ScenePlayTest, PlaysToTheEndWithEveryExpectTrue) {
  // The scripts run in the order listed, through the same fixture object. The order matters in the
  // row for the second visit, where the script of the first visit comes before it.
  for (const std::string& script : GetParam().scripts) {
    // Zero means the script ran to its end with its expectations met. Otherwise the script's name
    // and the log are printed, and since this is an EXPECT the remaining scripts still run; after
    // a failure in the first script of a row, read the later ones with care.
    EXPECT_EQ(play(GetParam().scene, script), 0) << script << "\n" << log;
  }
}

// The range's scripts, and the gallery's.
INSTANTIATE_TEST_SUITE_P(
    Range, ScenePlayTest,
    ::testing::Values(
        ScenePlay{
            "TheFirstVisitFillsShowsHintsFiresAndReloads", "GamePlay", {"range_first_visit.txt"}},
        ScenePlay{"ASecondVisitStartsEveryGunWithItsSavedRounds",
                  "GamePlay",
                  {"range_first_visit.txt", "range_second_visit.txt"}},
        ScenePlay{"ASpentReserveFiresNothingUntilKLoadsAFullClip",
                  "GamePlay",
                  {"range_empty_reserve.txt"}},
        ScenePlay{"ATouchSwingsTheBatAndTheDummyInReachTakesTheBlow",
                  "GamePlay",
                  {"range_bat_swing.txt"}},
        ScenePlay{"ATouchThrowsAGrenadeThatExplodesDownrangeAndKHandsOutFiveAgain",
                  "GamePlay",
                  {"range_grenade_throw.txt"}},
        ScenePlay{"TheGallerysBatSwingsAndItsArmThrowsAsTheLevelLaysThemOut",
                  "gunselection",
                  {"gallery_bat_grenade.txt"}},
        ScenePlay{"ATotallyEmptyGunPromptsForRefillAndTheRefillControlLoadsAClip",
                  "GamePlay",
                  {"range_refill.txt", "range_refill_shotgun.txt"}},
        ScenePlay{"BackReturnsToTheGalleryAtTheRangesGun", "GamePlay", {"range_back.txt"}},
        ScenePlay{
            "AShotKicksThePistolOnItsSpringWhichBringsItHome", "GamePlay", {"range_kick.txt"}},
        ScenePlay{
            "TheMenusSwitchTurnsTheVibrationOffAndOnAgain", "MainMenu", {"menu_vibration.txt"}},
        ScenePlay{"TheMachineGunsBeltShowsTheCountAndEachReloadRefillsAt35Percent",
                  "GamePlay",
                  {"range_machinegun.txt"}},
        ScenePlay{"TheRevolverReloadsChamberByChamberWhileTheReserveLasts",
                  "GamePlay",
                  {"range_revolver.txt"}},
        ScenePlay{"NextStepsThroughEveryGunAndTheCounterShowsEachOnesSavedRounds",
                  "GamePlay",
                  {"range_next_gun.txt"}},
        ScenePlay{
            "TheShotgunPumpsBetweenShotsAndReloadsShellByShell", "GamePlay", {"range_shotgun.txt"}},
        ScenePlay{"TheSluggerSendsASlugWithEveryShotThatReachesAndMarksACan",
                  "GamePlay",
                  {"range_slugger.txt"}},
        ScenePlay{"TheLauncherFlashesInTurnReloadsInStagesAndItsGrenadesBlast",
                  "GamePlay",
                  {"range_launcher.txt"}},
        ScenePlay{"EveryPelletMarksWhereItLandsAndDamagesItOnceAndThePanelTellsTheGroup",
                  "GamePlay",
                  {"range_hits.txt"}}),
    testing::scenePlayName);

}  // namespace
}  // namespace gunsim
