/*
 * Drops a casing about 4 cm long onto boxes at speeds where one frame carries it several times its
 * own length, and checks where it comes to rest. The fixture builds a world with a floor, and
 * casing() spawns a falling body and hands back a reference that the test follows while it steps
 * the world. Cases in a test share that world, so each ends by destroying its casing and stepping
 * once more.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

namespace gunsim {
namespace {

// In microseconds, so 180 frames are about 3 s of the world's time.
constexpr Micros kFrame = 16'667;  // a frame at 60 a second
constexpr float kFloorTop = 0.0f;
// A rifle casing as the range throws it: brass 1.1 cm across, 3.9 cm long.
constexpr glm::vec3 kCasing{0.011f, 0.039f, 0.011f};

class BoxLandingTest : public ::testing::Test {
 protected:
  BoxLandingTest() : world(kinds, prefs) {
    world.log().setEcho(false);
    auto floor = world.make("floor");
    // The position is that of the box's centre: with a height of 1, half a unit below kFloorTop
    // puts the upper face exactly on it.
    floor->setLocalPosition({0.0f, kFloorTop - 0.5f, 0.0f});
    floor->add<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
    world.spawn(std::move(floor));
  }

  // `height` is that of the centre above the floor, not of the lower end. The body returned
  // belongs to the world once its object is spawned, so it must not be used after that object is
  // destroyed.
  RigidBody& casing(float height, const glm::quat& turn, const glm::vec3& velocity) {
    auto o = world.make("casing");
    o->setLocalPosition({0.0f, kFloorTop + height, 0.0f});
    o->setLocalRotation(turn);
    o->add<BoxCollider>().size = kCasing;
    RigidBody& body = o->add<RigidBody>();
    body.angularDrag = 150.0f;
    body.setVelocity(velocity);
    world.spawn(std::move(o));
    return body;
  }

  Kinds kinds;
  MemoryPrefs prefs;
  // Declared after kinds and prefs because its constructor takes them, and members are built in
  // the order they are declared.
  World world;
};

TEST_F(BoxLandingTest, ACasingThrownHardAtTheFloorLandsOnItNeverInItAndComesToRest) {
  struct Case {
    const char* name;
    float tilt;  // degrees off upright, about z
    glm::vec3 velocity;
  };
  // At 5.6 a second a casing moves about 0.093 in a frame, and at 12 about 0.2, against a length
  // of 0.039. A check that only looked at where it stands after each frame could find it already
  // deep in the floor.
  const Case cases[] = {
      {"upright, straight down at the speed of a burst's casings", 0.0f, {0.0f, -5.6f, 0.0f}},
      {"lying, straight down", 90.0f, {0.0f, -5.6f, 0.0f}},
      {"tilted, down and sideways", 35.0f, {1.5f, -5.6f, 0.8f}},
      {"tilted the other way, twice as fast", -60.0f, {-0.5f, -12.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody& body =
        casing(0.3f, glm::angleAxis(glm::radians(c.tilt), glm::vec3(0, 0, 1)), c.velocity);
    float lowest = 1e9f;
    bool touched = false;
    for (int frame = 0; frame < 180; ++frame) {
      world.step(kFrame);
      // Sampled after each frame, so a casing that sinks in and is pushed out again is caught too,
      // not just one that ends up low.
      lowest = std::fmin(lowest, body.object().position().y);
      touched = touched || !body.contacts().empty();
    }
    EXPECT_TRUE(touched);
    EXPECT_GE(lowest, kFloorTop - kCasing.y / 2.0f) << "its centre sank into the floor";
    // At rest on the floor, on its side or on its end.
    EXPECT_GE(body.object().position().y, kFloorTop + kCasing.x / 2.0f - 0.002f);
    // On its side the centre rests at 0.0055, on its end at 0.0195; with 2 mm to spare on both
    // sides, 0.0035 to 0.0215 passes.
    EXPECT_LE(body.object().position().y, kFloorTop + kCasing.y / 2.0f + 0.002f);
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
    world.destroy(body.object());
    world.step(kFrame);
  }
}

// A box that leaves the world stops catching casings, and one that comes back
// or changes size catches them where it stands now.
TEST_F(BoxLandingTest, ACasingLandsOnlyOnTheBoxesThatAreThereNow) {
  constexpr float kDeckTop = 1.0f;
  auto made = world.make("deck");
  made->setLocalPosition({0.0f, kDeckTop - 0.1f, 0.0f});
  made->add<BoxCollider>().size = {0.5f, 0.2f, 0.5f};
  Object& deck = world.spawn(std::move(made));
  // Runs a frame with the deck in place, so that hiding it takes away a box the world has already
  // stepped with.
  world.step(kFrame);
  struct Case {
    const char* name;
    bool shown;
    float top;  // where the casing comes to rest on
  };
  const Case cases[] = {
      {"hidden: it falls past the deck to the floor", false, kFloorTop},
      {"shown again and widened: it lands on the deck", true, kDeckTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases start from a hidden deck, so the second one really brings it back.
    deck.setActive(false);
    world.step(kFrame);
    if (c.shown) {
      deck.setActive(true);
      // Widens the deck from 0.5 to 1.5 across and leaves its height alone, so its top stays at
      // kDeckTop.
      deck.setLocalScale({3.0f, 1.0f, 3.0f});
      world.step(kFrame);
    }
    RigidBody& body = casing(kDeckTop + 0.3f, glm::quat(1, 0, 0, 0), {0.0f, -12.0f, 0.0f});
    for (int frame = 0; frame < 120; ++frame) world.step(kFrame);
    // Expects the casing still upright, its centre 0.0195 above the surface: 0.0195 on the floor,
    // 1.0195 on the deck. One lying on its side would be 0.014 lower and fail.
    EXPECT_NEAR(body.object().position().y, c.top + kCasing.y / 2.0f, 0.002f);
    world.destroy(body.object());
    world.step(kFrame);
  }
}

}  // namespace
}  // namespace gunsim
