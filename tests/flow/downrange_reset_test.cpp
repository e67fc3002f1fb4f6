/*
 * Builds a small range in code, a can resting on a floor and a steel plate that swings, and checks
 * how they move when hit and how they are put back. Damage is sent to the steel and travels up to
 * the plate that carries it. A change of the current gun in the preferences is what makes
 * DownrangeReset restore its props, so the reset test writes that key and steps a frame.
 */
#include "flow/downrange_reset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "effects/damage_tally.h"
#include "flow/names.h"
#include "flow/swinging_plate.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs.h"

namespace gunsim {
namespace {

// 10 ms, so 100 frames make one second of world time.
constexpr Micros kFrame = 10'000;

class DownrangeTest : public ::testing::Test {
 protected:
  DownrangeTest() {
    world.log().setEcho(false);
    auto floor = world.make("Floor");
    floor->setLocalPosition({0.0f, -0.5f, 0.0f});
    // Centred at -0.5 and 1 high, so its top is at height 0; the can, 0.12 high and centred at
    // 0.06, starts just touching it.
    floor->add<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
    world.spawn(std::move(floor));

    auto range = world.make("Downrange");
    auto c = world.make("Can");
    c->setLocalPosition({0.0f, 0.06f, -5.0f});
    c->add<BoxCollider>().size = {0.066f, 0.12f, 0.066f};
    c->add<RigidBody>().mass = 0.35f;
    c->add<DamageTally>();
    // The range owns the can and the world then owns the range; this pointer only observes and
    // stays valid because the object itself does not move.
    can = &range->addChild(std::move(c));
    auto p = world.make("Plate");
    p->setLocalPosition({1.0f, 1.8f, -8.0f});
    p->add<SwingingPlate>();
    auto steel = world.make("Steel");
    steel->setLocalPosition({0.0f, -0.4f, 0.0f});
    steel->add<DamageTally>();
    plate = &range->addChild(std::move(p));
    plate->addChild(std::move(steel));
    auto& reset = range->add<DownrangeReset>();
    reset.props = {can, plate};
    world.spawn(std::move(range));
    frames(20);  // the can settles on the floor
    // Taken after settling, so that later distances measure only what the test did to the can.
    canAt = can->localPosition();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }

  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  Object* can = nullptr;
  Object* plate = nullptr;
  glm::vec3 canAt{0.0f};
};

TEST_F(DownrangeTest, AHitSwingsThePlateBackAndItSettlesHangingStraight) {
  SwingingPlate& swing = *plate->get<SwingingPlate>();
  world.sendUpward(*plate->child("Steel"), "Damage", 50.0f);
  float furthest = 0.0f;
  for (int i = 0; i < 1000; ++i) {
    frames(1);
    furthest = std::max(furthest, swing.angle);
  }
  EXPECT_GT(furthest, 10.0f) << "degrees back";
  EXPECT_LT(furthest, swing.maxAngle);
  EXPECT_EQ(swing.angle, 0.0f) << "settled after ten seconds";
  // For unit quaternions the dot product with identity is the cosine of half the angle between
  // them; 0.99999 allows about half a degree.
  EXPECT_GT(glm::dot(plate->localRotation(), glm::quat(1, 0, 0, 0)), 0.99999f);
}

TEST_F(DownrangeTest, SteppingToAnotherGunPutsEverythingBackAtRestWithoutItsMarks) {
  // Pushed 0.05 above its centre, so the can tumbles as well as flies and the reset has spin to
  // clear too.
  can->get<RigidBody>()->addImpulse({0.0f, 2.0f, -2.0f}, can->position() + glm::vec3(0, 0.05f, 0));
  world.sendUpward(*can, "Damage", 50.0f);
  world.sendUpward(*plate->child("Steel"), "Damage", 150.0f);
  plate->child("Steel")->addChild(world.make("Mark"));
  frames(30);
  // Without real displacement and swing here, the checks after the reset would pass even if it did
  // nothing.
  ASSERT_GT(glm::length(can->localPosition() - canAt), 0.2f);
  ASSERT_NE(plate->get<SwingingPlate>()->angle, 0.0f);

  frames(5);
  EXPECT_GT(glm::length(can->localPosition() - canAt), 0.2f) << "nothing until the gun changes";
  prefs.setInt(kCurrentGunKey, 3);
  frames(1);
  EXPECT_LT(glm::length(can->localPosition() - canAt), 0.01f);
  EXPECT_EQ(can->get<DamageTally>()->hits, 0);
  EXPECT_EQ(plate->get<SwingingPlate>()->angle, 0.0f);
  EXPECT_EQ(plate->child("Steel")->get<DamageTally>()->hits, 0);
  EXPECT_EQ(plate->child("Steel")->child("Mark"), nullptr);
  // Half a second more: a can put back with its old velocity would have left its place by now.
  frames(50);
  EXPECT_LT(glm::length(can->localPosition() - canAt), 0.01f) << "at rest, not still flying";
  EXPECT_LT(glm::length(can->get<RigidBody>()->angularVelocity()), 0.05f);
}

}  // namespace
}  // namespace gunsim
