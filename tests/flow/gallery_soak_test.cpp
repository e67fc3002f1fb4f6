#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include "app/game.h"
#include "app/options.h"
#include "flow/gun_selection_script.h"
#include "flow/names.h"
#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/level/component_type.h"
#include "platform/ui/control.h"

namespace gunsim {
namespace {

namespace fs = std::filesystem;

/// Timed calls now pending on every component, of every operation.
int pendingCalls(const World& world) {
  int pending = 0;
  world.forEachObject([&pending](Object& o) {
    for (const auto& c : o.components()) {
      for (const OperationInfo& op : c->type().operations) pending += c->pendingCalls(op.name);
    }
  });
  return pending;
}

struct Sample {
  std::size_t objects;
  int pending;
  std::size_t queued;
};

Sample sample(World& world) {
  return {world.objectCount(), pendingCalls(world), world.scheduler().queued()};
}

/// The larger of each count.
Sample widest(const Sample& a, const Sample& b) {
  return {std::max(a.objects, b.objects), std::max(a.pending, b.pending),
          std::max(a.queued, b.queued)};
}

// The gallery as shipped, headless, on a data dir of its own.
class GallerySoakTest : public ::testing::Test {
 protected:
  GallerySoakTest() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    data = fs::temp_directory_path() /
           ("gallery_soak_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    options.headless = true;
    options.dataDir = data;
    options.scene = std::string(kGunSelectionScene);
  }
  ~GallerySoakTest() override { fs::remove_all(data); }

  /// A demonstrating gun adds its casings in flight (each gone after a
  /// second) to the scene; nothing may pile up, and nothing is logged.
  static void expectBounded(const Sample& start, const Sample& most, World& world) {
    EXPECT_LE(most.objects, start.objects + 40);
    EXPECT_LE(most.pending, Scheduler::kMaxPendingPerName);
    EXPECT_LE(most.queued, 64u);
    EXPECT_TRUE(world.log().lines().empty()) << world.log().lines().front();
  }

  /// An hour of game time on the weapon of gallery slot `slot` alone, a finger
  /// held anywhere on the screen for 5 s of every minute and `each` run before
  /// every frame; then the bounds of `expectBounded`. Returns the counts at the
  /// start and the most seen.
  std::pair<Sample, Sample> soakAlone(int slot, const std::string& weapon,
                                      const std::function<void(World&)>& each = {}) {
    Game game(options);
    World& world = game.world();
    world.log().setEcho(false);
    world.step(options.dt);
    world.findNamed("Slot" + std::to_string(slot))->get<Control>()->click();
    world.step(options.dt);
    const Sample start = sample(world);
    Sample most = start;
    constexpr Micros kHour = 3600 * kMicrosPerSecond;
    constexpr Micros kMinute = 60 * kMicrosPerSecond;
    constexpr Micros kHeld = 5 * kMicrosPerSecond;
    // A spot of the gallery with no control under it.
    const glm::vec2 spot{400.0f, 520.0f};
    while (world.now() < kHour) {
      if (world.now() % kMinute < kHeld) {
        world.input().pointerDown(spot);
      } else {
        world.input().pointerUp();
      }
      if (each) each(world);
      world.step(options.dt);
      most = widest(most, sample(world));
    }
    std::cout << weapon << " soak: objects " << start.objects << " -> " << sample(world).objects
              << ", at most " << most.objects << "; pending calls at most " << most.pending
              << "; scheduler entries at most " << most.queued << "\n";
    EXPECT_EQ(world.findWithTag(kMenuGunTag).size(), 1u);
    expectBounded(start, most, world);
    return {start, most};
  }

  fs::path data;
  Options options;
};

// An hour of game time in the gallery as shipped, a weapon chosen through its
// slot control every 10 s in turn, so that every demonstration runs many
// times over and every clone is made and destroyed hundreds of times.
TEST_F(GallerySoakTest, AnHourOfSteppingThroughEveryWeaponStaysBoundedAndLogsNothing) {
  {
    Game game(options);
    World& world = game.world();
    world.log().setEcho(false);

    constexpr Micros kHour = 3600 * kMicrosPerSecond;
    constexpr Micros kEvery = 10 * kMicrosPerSecond;
    constexpr int kWeapons = 10;
    world.step(options.dt);
    const Sample start = sample(world);
    Sample most = start;
    // What each weapon leaves standing just before the next is chosen, on the
    // first round through the gallery and on the last.
    std::vector<Sample> first(kWeapons);
    std::vector<Sample> last(kWeapons);
    int choice = 0;
    int round = 0;
    Micros nextChoice = kEvery;
    while (world.now() < kHour) {
      if (world.now() >= nextChoice) {
        (round == 0 ? first : last)[choice] = sample(world);
        choice = (choice + 1) % kWeapons;
        if (choice == 0) ++round;
        Object* slot = world.findNamed("Slot" + std::to_string(choice));
        ASSERT_NE(slot, nullptr);
        slot->get<Control>()->click();
        ASSERT_EQ(world.findWithTag(kMenuGunTag).size(), 1u) << "at " << world.time() << " s";
        nextChoice += kEvery;
      }
      world.step(options.dt);
      const Sample now = sample(world);
      most = widest(most, now);
    }
    const Sample end = sample(world);

    std::cout << "soak over " << world.time() << " s, " << world.frame() << " frames, " << round
              << " rounds through the gallery: objects " << start.objects << " at the start, "
              << end.objects << " at the end, at most " << most.objects << "; pending timed calls "
              << start.pending << " at the start, " << end.pending << " at the end, at most "
              << most.pending << "; scheduler entries " << start.queued << " -> " << end.queued
              << ", at most " << most.queued << "\n";
    for (int i = 0; i < kWeapons; ++i) {
      std::cout << "  weapon " << i << ": objects " << first[i].objects << " -> " << last[i].objects
                << ", pending calls " << first[i].pending << " -> " << last[i].pending << "\n";
      EXPECT_LE(last[i].objects, first[i].objects + 3) << "weapon " << i;
      EXPECT_LE(last[i].pending, first[i].pending) << "weapon " << i;
    }

    EXPECT_EQ(world.sceneName(), kGunSelectionScene);
    expectBounded(start, most, world);
  }
}

// An hour of game time on the machine gun alone, a finger held anywhere on the
// screen for 5 s of every minute: the gun fires on every frame it may, each
// such call adds a chain of timed calls, and once the reserve is spent it
// keeps shooting an empty belt. Nothing may pile up, nothing is logged.
TEST_F(GallerySoakTest, AnHourOfTheMachineGunFiredByHandNowAndThenStaysBounded) {
  soakAlone(5, "machine gun");
}

// An hour of the revolver alone: its reserve, never refilled, is spent within
// the first minutes, and for the rest of the hour it shoots on below zero,
// its cylinder still showing the last rounds it loaded.
TEST_F(GallerySoakTest, AnHourOfTheRevolverAloneStaysBoundedAndLogsNothing) {
  Game game(options);
  World& world = game.world();
  world.log().setEcho(false);
  world.step(options.dt);
  world.findNamed("Slot4")->get<Control>()->click();
  world.step(options.dt);
  const Sample start = sample(world);
  Sample most = start;
  constexpr Micros kHour = 3600 * kMicrosPerSecond;
  while (world.now() < kHour) {
    world.step(options.dt);
    most = widest(most, sample(world));
  }
  const Component* gun = world.findWithTag(kMenuGunTag).front()->get("revolverGS");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->type().field("ammo")->dump(*gun), 0);
  EXPECT_LT(gun->type().field("currentammo")->dump(*gun), -10000);
  EXPECT_LE(most.objects, start.objects + 12) << "six cases a reload, each gone in a second";
  EXPECT_EQ(most.pending, 1) << "one chain of calls";
  EXPECT_LE(most.queued, 16u);
  EXPECT_TRUE(world.log().lines().empty()) << world.log().lines().front();
}

// An hour of game time on the shotgun alone. Its reserve is never refilled, so
// after a few minutes every call fires with the tube empty and opens a reload
// that loads nothing. A finger is held anywhere for 5 s of every minute and K
// goes down every 30 s, each adding chains of calls of `fire`.
TEST_F(GallerySoakTest, AnHourOfTheShotgunFiredByHandAndKStaysBounded) {
  constexpr Micros kEveryK = 30 * kMicrosPerSecond;
  const auto [start, most] = soakAlone(3, "shotgun", [&](World& world) {
    if (world.now() % kEveryK < options.dt) {
      world.input().keyDown(kReloadKey);
      world.input().keyUp(kReloadKey);
    }
  });
  EXPECT_LE(most.objects, start.objects + 10) << "a casing or two in the air at a time";
}

}  // namespace
}  // namespace gunsim
