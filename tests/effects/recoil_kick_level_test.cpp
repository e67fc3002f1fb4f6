/*
 * Runs two scenes of the game headless and counts the haptic pulses that reach a recording output.
 * Each test opens a game through the fixture, steps its world by game time and compares counters
 * from before and after a shot. The range test clicks from one gun to the next, so its list of
 * names must follow the order in which the range shows them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/game.h"
#include "app/options.h"
#include "effects/recoil_kick.h"
#include "firearms/firearm.h"
#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/haptics/recorded_haptics.h"
#include "platform/ui/control.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;

// The range and the gallery as shipped, headless, on a data dir of their own,
// with the recorded stand-in for the phone's vibrator.
class ShippedKickTest : public ::testing::Test {
 protected:
  ShippedKickTest() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    data = fs::temp_directory_path() /
           ("shipped_kick_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(data);
    options.headless = true;
    options.dataDir = data;
  }
  ~ShippedKickTest() override { fs::remove_all(data); }

  /// The game started in `scene`, its pulses going to `felt`.
  std::unique_ptr<Game> open(std::string_view scene) {
    options.scene = std::string(scene);
    auto game = std::make_unique<Game>(options);
    game->world().log().setEcho(false);
    // `felt` belongs to the fixture and the game to the test body, so the output outlives the game
    // that writes to it.
    game->world().haptics().setOutput(&felt);
    return game;
  }

  static void run(World& world, float seconds) {
    const double until = world.time() + seconds;
    while (world.time() < until) world.step();
  }

  fs::path data;
  Options options;
  RecordedHaptics felt;
};

TEST_F(ShippedKickTest, EveryRangeGunPulsesOncePerShotByItsKickAndNotAtAllWhenTurnedOff) {
  auto game = open(kGamePlayScene);
  World& world = game->world();
  run(world, 5.2f);  // past the first visit's hints

  for (const char* name : {"Pistol", "AssaultRifle", "Carbine", "Shotgun", "Revolver", "MachineGun",
                           "Slugger", "Launcher"}) {
    SCOPED_TRACE(name);
    Object* gunObject = world.findPath(name);
    ASSERT_NE(gunObject, nullptr);
    ASSERT_TRUE(gunObject->activeInScene());
    auto* gun = gunObject->get<Firearm>();
    auto* kick = gunObject->get<RecoilKick>();
    ASSERT_NE(kick, nullptr);
    const std::uint64_t shots = gun->shots();
    // The counters run on from gun to gun, so each pass compares against its own starting values.
    const std::uint64_t pulses = felt.pulses();
    gun->fire();
    // Long enough for the fire motion to end, since a gun ignores `fire` while a clip plays.
    run(world, 1.2f);
    EXPECT_EQ(gun->shots(), shots + 1);
    EXPECT_EQ(felt.pulses(), pulses + 1);
    EXPECT_FLOAT_EQ(felt.lastStrength(), std::min(1.0f, kick->pulse * kick->shotKick()));

    world.prefs().setInt(kVibrationOffKey, 1);
    gun->fire();
    run(world, 1.2f);
    EXPECT_EQ(gun->shots(), shots + 2);
    EXPECT_EQ(felt.pulses(), pulses + 1) << "off by the setting";
    // Left off, the setting would silence the next gun's first shot and fail its pulse count.
    world.prefs().setInt(kVibrationOffKey, 0);

    world.findNamed("NextGun")->get<Control>()->click();
    run(world, 1.5f);
  }
}

TEST_F(ShippedKickTest, TheGallerysDemonstrationsKickButNeverVibrate) {
  auto game = open(kGunSelectionScene);
  World& world = game->world();
  run(world, 3.0f);
  const auto shown = world.findWithTag(kMenuGunTag);
  ASSERT_EQ(shown.size(), 1u);
  // Without a shot on record, the zero pulses below would prove nothing.
  EXPECT_GT(shown.front()->get<Firearm>()->shots(), 0u);
  EXPECT_NE(shown.front()->get<RecoilKick>(), nullptr);
  EXPECT_EQ(felt.pulses(), 0u);
}

}  // namespace
}  // namespace gunsim
