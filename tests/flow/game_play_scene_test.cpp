#include <gtest/gtest.h>

#include <string>

#include "tests/scripted_scene.h"

namespace gunsim {
namespace {

// The range scripts, from the range screen.
class GamePlaySceneTest : public testing::ScriptedScene {
 protected:
  int play(const std::string& script) { return ScriptedScene::play("GamePlay", script); }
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

TEST_F(GamePlaySceneTest, ATotallyEmptyGunPromptsForRefillAndTheRefillControlLoadsAClip) {
  EXPECT_EQ(play("range_refill.txt"), 0) << log;
}

TEST_F(GamePlaySceneTest, BackReturnsToTheGalleryAtTheRangesGun) {
  EXPECT_EQ(play("range_back.txt"), 0) << log;
}

}  // namespace
}  // namespace gunsim
