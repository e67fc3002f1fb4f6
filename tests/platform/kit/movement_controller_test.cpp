#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/world.h"
#include "platform/kit/movement_controller.h"
#include "platform/kit/touch_button.h"
#include "platform/level/kinds.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/prefs.h"

namespace gunsim {
namespace {

constexpr Micros kFrame = 16'667;

// A 20 × 20 lot with a floor whose top is at y = 0 and walls 2 high around
// it, and the player standing at its middle looking down -z.
class MovementTest : public ::testing::Test {
 protected:
  MovementTest() {
    solid("Floor", {0, -0.5f, 0}, {20, 1, 20});
    solid("North", {0, 1, -10}, {20, 2, 0.4f});
    solid("South", {0, 1, 10}, {20, 2, 0.4f});
    solid("West", {-10, 1, 0}, {0.4f, 2, 20});
    solid("East", {10, 1, 0}, {0.4f, 2, 20});
    auto p = world.make("Player");
    p->setLocalPosition({0, 0.5f, 0});
    mover = &p->add<MovementController>();
    player = &world.spawn(std::move(p));
  }

  void solid(const std::string& name, glm::vec3 at, glm::vec3 size) {
    auto o = world.make(name);
    o->setLocalPosition(at);
    o->add<BoxCollider>().size = size;
    world.spawn(std::move(o));
  }
  /// A touch button holding "Fire1" in the bottom right corner, over
  /// (1120..1240, 560..680) of the 1280x720 screen.
  void spawnSwingButton() {
    auto b = world.make("Swing");
    auto& button = b->add<TouchButton>();
    button.input = "Fire1";
    button.anchor = {1, 1};
    button.offset = {-100, -100};
    button.size = {120, 120};
    world.spawn(std::move(b));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  MovementController* mover = nullptr;
  Object* player = nullptr;
};

TEST_F(MovementTest, ThePlayerFallsOntoTheFloorAndStandsOnIt) {
  frames(60);
  EXPECT_NEAR(player->position().y, 0.0f, 0.01f);
  EXPECT_TRUE(mover->grounded);
}

TEST_F(MovementTest, WalkingIntoAWallStopsARadiusShortOfIt) {
  // Each way, straight at a wall and at an angle: the player slides along
  // it but never comes closer than its radius to the wall's face at 9.8.
  struct Case {
    std::string keys;
    int axis;
    float sign;
  };
  const std::array cases{Case{"W", 2, -1}, Case{"S", 2, 1},  Case{"A", 0, -1},
                         Case{"D", 0, 1},  Case{"WD", 0, 1}, Case{"WA", 2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    player->setPosition({0, 0, 0});
    for (char k : c.keys) world.input().keyDown(std::string(1, k));
    frames(60 * 6);
    for (char k : c.keys) world.input().keyUp(std::string(1, k));
    const float reached = player->position()[c.axis] * c.sign;
    EXPECT_NEAR(reached, 9.8f - mover->radius, 0.02f);
  }
}

TEST_F(MovementTest, RunningIsForwardWithShiftAndCoversMoreGround) {
  world.input().keyDown("W");
  frames(30);
  EXPECT_FALSE(mover->running);
  const float walked = -player->position().z;
  world.input().keyDown("Left Shift");
  frames(30);
  EXPECT_TRUE(mover->running);
  EXPECT_NEAR(-player->position().z - walked, 2.0f * walked, 0.05f);
  world.input().keyUp("W");
  world.input().keyDown("S");
  frames(2);
  EXPECT_FALSE(mover->running) << "backwards is never a run";
}

TEST_F(MovementTest, ALeftHalfPressIsAStickAndARightHalfDragLooks) {
  frames(1);
  // The stick lands under the thumb; pushing it up walks forward.
  world.input().pointerDown({200, 500});
  frames(1);
  world.input().pointerMove({200, 410});
  frames(30);
  EXPECT_GT(mover->stick.y, 0.9f);
  EXPECT_TRUE(mover->running) << "the stick pushed to its rim runs";
  EXPECT_LT(player->position().z, -1.0f);
  world.input().pointerUp();
  frames(1);
  EXPECT_EQ(mover->stick, glm::vec2(0.0f));

  // A drag to the left on the right half turns the player left (+yaw).
  const glm::vec3 before = player->rotation() * glm::vec3(0, 0, -1);
  world.input().pointerDown({1000, 360});
  frames(1);
  world.input().pointerMove({900, 360});
  frames(1);
  world.input().pointerUp();
  frames(1);
  const glm::vec3 after = player->rotation() * glm::vec3(0, 0, -1);
  EXPECT_NEAR(glm::degrees(std::atan2(-after.x, -after.z) - std::atan2(-before.x, -before.z)),
              100 * mover->lookSpeed, 0.01f);
  EXPECT_FALSE(world.input().named("Fire1")) << "the pointer steers here; it does not fire";
}

TEST_F(MovementTest, APressOnATouchButtonHoldsItsInputAndNeitherLooksNorSteers) {
  spawnSwingButton();
  frames(1);
  const glm::quat facing = player->rotation();
  world.input().pointerDown({1180, 620});
  frames(2);
  world.input().pointerMove({1150, 600});
  frames(1);
  EXPECT_TRUE(world.input().named("Fire1"));
  EXPECT_EQ(player->rotation(), facing);
  world.input().pointerUp();
  frames(2);
  EXPECT_FALSE(world.input().named("Fire1"));
}

TEST_F(MovementTest, TwoThumbsSteerLookAndPressAButtonAtOnce) {
  spawnSwingButton();
  frames(1);
  // The first thumb is the pointer and holds the stick forward ...
  world.input().pointerDown({200, 500});
  frames(1);
  world.input().pointerMove({200, 410});
  // ... while a second finger drags the look to the left.
  const glm::vec3 before = player->rotation() * glm::vec3(0, 0, -1);
  world.input().fingerDown(7, {1000, 360});
  frames(1);
  world.input().fingerMove(7, {900, 360});
  frames(1);
  const glm::vec3 after = player->rotation() * glm::vec3(0, 0, -1);
  EXPECT_GT(mover->stick.y, 0.9f) << "the stick still held";
  EXPECT_NEAR(glm::degrees(std::atan2(-after.x, -after.z) - std::atan2(-before.x, -before.z)),
              100 * mover->lookSpeed, 0.01f);

  // The second finger lifts and taps the swing button, quicker than a frame.
  world.input().fingerUp(7);
  world.input().fingerDown(8, {1180, 620});
  world.input().fingerUp(8);
  frames(2);  // the button holds its input from the frame after it saw the tap
  EXPECT_TRUE(world.input().named("Fire1")) << "a tap shorter than a frame is seen for one";
  EXPECT_GT(mover->stick.y, 0.9f);
  frames(2);
  EXPECT_FALSE(world.input().named("Fire1"));
  const glm::quat facing = player->rotation();
  frames(5);
  EXPECT_EQ(player->rotation(), facing) << "a lifted finger looks no more";
}

TEST_F(MovementTest, AnHourOfRandomInputNeverTakesThePlayerThroughTheFloorOrTheWalls) {
  // A fresh wish every half second: keys, Shift, a stick or a look drag.
  Random pick(7);
  const std::array<const char*, 5> keys{"W", "A", "S", "D", "Left Shift"};
  constexpr int kFrames = 60 * 60 * 60;
  float lowest = 1.0f;
  float widest = 0.0f;
  for (int f = 0; f < kFrames; ++f) {
    if (f % 30 == 0) {
      for (const char* k : keys) {
        if (pick.u() < 0.4f) {
          world.input().keyDown(k);
        } else {
          world.input().keyUp(k);
        }
      }
      world.input().pointerUp();
      if (pick.u() < 0.3f)
        world.input().pointerDown({pick.range(0.0f, 1280.0f), pick.range(0.0f, 720.0f)});
    }
    world.input().pointerMove({pick.range(0.0f, 1280.0f), pick.range(0.0f, 720.0f)});
    world.step(kFrame);
    const glm::vec3 at = player->position();
    lowest = std::min(lowest, at.y);
    widest = std::max({widest, std::abs(at.x), std::abs(at.z)});
  }
  EXPECT_GT(lowest, -0.01f);
  EXPECT_LT(widest, 9.8f);
}

}  // namespace
}  // namespace gunsim
