#include <gtest/gtest.h>

#include <string>

#include "tests/scripted_scene.h"

namespace gunsim {
namespace {

// The yard scripts, from the yard with the game's own level design.
class YardSceneTest : public testing::ScriptedScene {
 protected:
  int play(const std::string& script) { return ScriptedScene::play("Yard", script); }
};

TEST_F(YardSceneTest, Fire1HeldSwingsStrikesTheDummyAfterAThirdOfASecondAndSwingsAgain) {
  EXPECT_EQ(play("yard_knife_swing.txt"), 0) << log;
}

TEST_F(YardSceneTest, AimHeldSwitchesGripAndBackAndGripBSwingsAndHidesWithItsOwnClips) {
  EXPECT_EQ(play("yard_knife_grip.txt"), 0) << log;
}

TEST_F(YardSceneTest, ThrowGrenadeHeldThrowsOnceASecondUntilTheGrenadesAreGone) {
  EXPECT_EQ(play("yard_knife_grenade.txt"), 0) << log;
}

TEST_F(YardSceneTest, TheHatchetStrikesAfterItsDelayRunningPosesTheKnifeAndBackLeaves) {
  EXPECT_EQ(play("yard_melee_and_run.txt"), 0) << log;
}

}  // namespace
}  // namespace gunsim
