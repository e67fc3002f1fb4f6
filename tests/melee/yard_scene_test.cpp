#include <gtest/gtest.h>

#include "tests/scripted_scene.h"

namespace gunsim {
namespace {

using testing::ScenePlay;
using testing::ScenePlayTest;

// The yard's scripts, from the yard with the game's own level design.
INSTANTIATE_TEST_SUITE_P(
    Yard, ScenePlayTest,
    ::testing::Values(ScenePlay{"Fire1HeldSwingsStrikesTheDummyAfterAThirdOfASecondAndSwingsAgain",
                                "Yard",
                                {"yard_knife_swing.txt"}},
                      ScenePlay{"AimHeldSwitchesGripAndBackAndGripBSwingsAndHidesWithItsOwnClips",
                                "Yard",
                                {"yard_knife_grip.txt"}},
                      ScenePlay{"ThrowGrenadeHeldThrowsOnceASecondUntilTheGrenadesAreGone",
                                "Yard",
                                {"yard_knife_grenade.txt"}},
                      ScenePlay{"TheHatchetStrikesAfterItsDelayRunningPosesTheKnifeAndBackLeaves",
                                "Yard",
                                {"yard_melee_and_run.txt"}}),
    testing::scenePlayName);

}  // namespace
}  // namespace gunsim
