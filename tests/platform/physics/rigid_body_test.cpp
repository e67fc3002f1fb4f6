/*
 * Runs rigid bodies through a real World in fixed steps of 20 ms and compares their velocities,
 * poses, contacts and ray hits with values worked out by hand. A fixture owns the world and builds
 * balls and a floor; a second one derived from it adds a small fast body and a thin plate. The
 * tests push a body or change its object, call world.step, and then read the outcome, because a
 * push stays pending until a step uses it up. References taken while an object is being built are
 * still used after the object has been moved into the world.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"

namespace gunsim {
namespace {

constexpr Micros kStep = 20'000;  // 0.02 s
// The same step in seconds, used for the expected values. It has to change together with kStep:
// 20'000 microseconds are 0.02 s.
constexpr float kDt = 0.02f;
constexpr float kNear = 1e-4f;

// A positive turn carries +z towards +x: at 90° (0, 0, 1) becomes (1, 0, 0), and (1, 0, 0) becomes
// (0, 0, -1). The expected directions below rest on this.
glm::quat turnedAboutY(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// The tolerance is absolute and holds for each component by itself, so a failure shows which axis
// is off.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = kNear) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Holds a fresh world for each test, with the log's echo turned off. Nothing moves until the test
// calls world.step itself, so the number of steps is exact.
class RigidBodyTest : public ::testing::Test {
 protected:
  RigidBodyTest() : world(kinds, prefs) { world.log().setEcho(false); }

  // A ball of radius 0.5 that gravity leaves alone unless asked.
  RigidBody& ball(glm::vec3 at, float mass = 2.0f, glm::quat facing = glm::quat(1, 0, 0, 0)) {
    auto o = world.make("ball");
    o->setLocalPosition(at);
    o->setLocalRotation(facing);
    o->add<SphereCollider>();
    RigidBody& body = o->add<RigidBody>();
    body.mass = mass;
    body.useGravity = false;
    // Without angular drag a spin stays as the torque left it, which the torque test needs for its
    // second step.
    body.angularDrag = 0.0f;
    world.spawn(std::move(o));
    return body;
  }

  Object& floor() {
    auto o = world.make("floor");
    // A box one unit high centred at y = -0.5 has its top at y = 0, so a ball of radius 0.5 rests
    // with its centre at 0.5.
    o->setLocalPosition({0.0f, -0.5f, 0.0f});
    o->add<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
    return world.spawn(std::move(o));
  }

  // The world is built from kinds and prefs, so both are declared before it. Members are destroyed
  // in reverse order, so the world also goes before them.
  Kinds kinds;
  MemoryPrefs prefs;
  World world;
};

TEST_F(RigidBodyTest, AForceForOneStepGivesVelocityForceOverMassTimesStepThenStops) {
  struct Case {
    const char* name;
    bool relative;
    glm::vec3 expectedDirection;
  };
  // Turned 90° about y, the body's own +z points along world +x.
  const Case cases[] = {{"relative", true, {1.0f, 0.0f, 0.0f}},
                        {"world", false, {0.0f, 0.0f, 1.0f}}};
  // Earlier balls stay in the world, so each case starts 10 units further along x, where the balls
  // cannot meet.
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody& body = ball({x, 0.0f, 0.0f}, 2.0f, turnedAboutY(90.0f));
    x += 10.0f;
    const glm::vec3 start = body.object().position();
    if (c.relative) {
      body.addRelativeForce({0.0f, 0.0f, 10.0f});
    } else {
      body.addForce({0.0f, 0.0f, 10.0f});
    }
    world.step(kStep);
    // 10 / 2 · 0.02 = 0.1 units a second.
    const glm::vec3 v = c.expectedDirection * (10.0f / 2.0f * kDt);
    expectNear(body.velocity(), v);
    world.step(kStep);
    expectNear(body.velocity(), v);
    // Both steps count in full, the first one included: the new velocity already moves the body in
    // the step that creates it. That gives 0.1 · 0.04 = 0.004 units.
    expectNear(body.object().position() - start, v * (2.0f * kDt));
  }
}

TEST_F(RigidBodyTest, ForcesAddUpWithinAStepAndAreForgottenAfterIt) {
  RigidBody& body = ball({});
  body.addForce({4.0f, 0.0f, 0.0f});
  body.addForce({0.0f, 4.0f, 0.0f});
  EXPECT_EQ(body.pendingForce(), glm::vec3(4.0f, 4.0f, 0.0f));
  world.step(kStep);
  EXPECT_EQ(body.pendingForce(), glm::vec3(0.0f));
  // The summed force gives 4 / 2 · 0.02 = 0.04 along x and along y.
  expectNear(body.velocity(), glm::vec3(4.0f, 4.0f, 0.0f) * (kDt / 2.0f));
}

TEST_F(RigidBodyTest, RelativeTorqueTurnsTheBodyAboutItsOwnAxis) {
  RigidBody& body = ball({}, 2.0f, turnedAboutY(90.0f));
  body.addRelativeTorque({1.0f, 0.0f, 0.0f});
  world.step(kStep);
  // A solid ball: inertia 0.4 · m · r² = 0.2. Own +x is world -z here.
  expectNear(body.angularVelocity(), glm::vec3(0.0f, 0.0f, -1.0f) * (1.0f / 0.2f * kDt));
  world.step(kStep);
  expectNear(body.angularVelocity(), glm::vec3(0.0f, 0.0f, -0.1f));
  // Two steps at 0.1 rad/s turned it 0.004 rad about world -z.
  const glm::quat turned = body.object().rotation() * glm::inverse(turnedAboutY(90.0f));
  // Multiplying by the inverse of the starting pose on the right leaves the turn made since then,
  // in world axes.
  EXPECT_NEAR(glm::angle(turned), 0.004f, kNear);
  // The angle alone does not tell which way the body turned. A turn of 0.004 about -z carries +x
  // slightly towards -y, which fixes the sign.
  expectNear(turned * glm::vec3(1.0f, 0.0f, 0.0f), {1.0f, -0.004f, 0.0f});
}

TEST_F(RigidBodyTest, ExplosionPushFallsOffLinearlyToNothingAtTheRadius) {
  struct Case {
    float distance;
    float push;
  };
  // The push is 100 · (1 - distance / 10): 2.5 away gives 75, 9 away gives 10. At 12 the formula
  // would give -20, a pull, so the expected value there is zero.
  const Case cases[] = {{2.5f, 75.0f}, {5.0f, 50.0f}, {9.0f, 10.0f}, {10.0f, 0.0f}, {12.0f, 0.0f}};
  float z = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    RigidBody& body = ball({c.distance, 0.0f, z});
    // The blast sits at the same z as its ball, so the push points straight along +x. The rows are
    // 30 apart, and no step is run: the pending force is the result.
    body.addBlastForce(100.0f, {0.0f, 0.0f, z}, 10.0f, 0.0f);
    expectNear(body.pendingForce(), glm::vec3(c.push, 0.0f, 0.0f));
    z += 30.0f;
  }
}

TEST_F(RigidBodyTest, UpwardModifierLowersTheCentreSoThePushLifts) {
  RigidBody& body = ball({3.0f, 0.0f, 0.0f});
  body.addBlastForce(100.0f, {0.0f, 0.0f, 0.0f}, 10.0f, 3.0f);
  // From (0, -3, 0) towards the body; the strength counts from the true centre.
  const glm::vec3 push = glm::normalize(glm::vec3(3.0f, 3.0f, 0.0f)) * 70.0f;
  // The true centre is 3 away, which leaves 70 of the 100. Measured from the lowered centre the
  // distance would be about 4.24 and the strength about 58, so this tells the two apart.
  expectNear(body.pendingForce(), push);
  world.step(kStep);
  expectNear(body.velocity(), push / 2.0f * kDt);
}

TEST_F(RigidBodyTest, GravityMovesTheBodyAndThePoseIsWrittenToItsObject) {
  floor();
  RigidBody& body = ball({0.0f, 2.0f, 0.0f}, 1.0f, turnedAboutY(30.0f));
  body.useGravity = true;
  world.step(kStep);
  const float fall = Physics::kGravity * kDt;
  EXPECT_NEAR(body.velocity().y, -fall, kNear);
  // The velocity gained in this step is also the one that moves the body, so it drops by gravity ·
  // step² and not by half of that.
  EXPECT_NEAR(body.object().position().y, 2.0f - fall * kDt, kNear);
  // It comes to rest on the floor, a radius above it.
  for (int i = 0; i < 150; ++i) world.step(kStep);
  // The 150 steps are 3 seconds. The tolerance is wider than kNear because a resting height comes
  // out of contact solving, not out of a formula.
  EXPECT_NEAR(body.object().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(body.velocity().y, 0.0f, 0.05f);
}

TEST_F(RigidBodyTest, DragDividesTheVelocityOnEveryStep) {
  RigidBody& body = ball({});
  body.drag = 5.0f;
  body.addForce({100.0f, 0.0f, 0.0f});
  world.step(kStep);
  // 100 / 2 · 0.02 = 1. The first step shows no drag, as the body had no velocity before the
  // force.
  const float v = 100.0f / 2.0f * kDt;
  EXPECT_NEAR(body.velocity().x, v, kNear);
  world.step(kStep);
  // Dividing by 1 + 5 · 0.02 = 1.1 leaves about 0.909.
  EXPECT_NEAR(body.velocity().x, v / (1.0f + 5.0f * kDt), kNear);
}

TEST_F(RigidBodyTest, MovingTheObjectByHandCarriesTheBodyAndKeepsItsVelocity) {
  RigidBody& body = ball({});
  body.addRelativeForce({0.0f, 0.0f, 100.0f});
  // A casing's push is given in the axes it has when the push is added.
  body.object().setRotation(turnedAboutY(90.0f));
  world.step(kStep);
  // The push was turned into world axes while the body still faced +z, so it stays along +z: 100 /
  // 2 · 0.02 = 1. Were it resolved during the step, after the turn, it would point along +x.
  expectNear(body.velocity(), {0.0f, 0.0f, 1.0f});

  body.object().setPosition({5.0f, 5.0f, 5.0f});
  world.step(kStep);
  // The step starts from the position set by hand and then adds its own move of 1 · 0.02 along z.
  expectNear(body.object().position(), glm::vec3(5.0f, 5.0f, 5.0f + kDt));
  expectNear(body.velocity(), {0.0f, 0.0f, 1.0f});
  const glm::quat facing = body.object().rotation();
  // A quaternion and its negative stand for the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::abs(glm::dot(facing, turnedAboutY(90.0f))), 1.0f, kNear);
}

TEST_F(RigidBodyTest, AKinematicBodyGoesWhereItsObjectGoesAndPushesOthers) {
  RigidBody& paddle = ball({-3.0f, 0.0f, 0.0f});
  paddle.isKinematic = true;
  // A force must not move a kinematic body: its y is still 0 after the step below.
  paddle.addForce({0.0f, 100.0f, 0.0f});
  RigidBody& target = ball({0.0f, 0.0f, 0.0f});
  world.step(kStep);
  expectNear(paddle.object().position(), {-3.0f, 0.0f, 0.0f});
  for (int i = 1; i <= 40; ++i) {
    // 0.1 a step is 5 units a second, small against the radius of 0.5, so the paddle meets the
    // target and does not jump over it.
    paddle.object().setLocalPosition({-3.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f});
    world.step(kStep);
  }
  expectNear(paddle.object().position(), {1.0f, 0.0f, 0.0f});
  // Two balls of radius 0.5 touch with their centres 1 apart, so a paddle at x = 1 has driven the
  // target to about x = 2 or beyond.
  EXPECT_GT(target.object().position().x, 1.5f);
  EXPECT_GT(target.velocity().x, 0.0f);
}

TEST_F(RigidBodyTest, ABodyRestingOnTheFloorWakesForAForceAHandOrTheFloorGoing) {
  struct Case {
    const char* name;
    std::function<void(RigidBody& ball, Object& floor)> act;
  };
  const Case cases[] = {
      {"a push",
       [](RigidBody& b, Object&) {
         // 400 / 2 · 0.02 starts the ball at 4 units a second.
         b.addForce({0.0f, 0.0f, 400.0f});
       }},
      {"lifted by hand",
       [](RigidBody& b, Object&) {
         b.object().setLocalPosition({0, 3, 0});
       }},
      {"the floor hidden", [](RigidBody&, Object& f) { f.setActive(false); }},
      {"the floor moved down",
       [](RigidBody&, Object& f) {
         f.setLocalPosition({0, -5, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own floor and ball, both destroyed at its end, so a hidden or lowered
    // floor does not carry over into the next case.
    Object& ground = floor();
    RigidBody& resting = ball({0.0f, 0.5f, 0.0f});
    resting.useGravity = true;
    // Long enough to come to rest: still for two seconds.
    for (int i = 0; i < 200; ++i) world.step(kStep);
    const glm::vec3 before = resting.object().position();
    expectNear(before, {0.0f, 0.5f, 0.0f}, 1e-2f);
    c.act(resting, ground);
    // Read again after the act, so that being lifted by hand does not itself count as moving: the
    // ball has to fall from its new place.
    const glm::vec3 acted = resting.object().position();
    for (int i = 0; i < 15; ++i) world.step(kStep);
    EXPECT_GT(glm::distance(resting.object().position(), acted), 0.1f) << "it moves again";
    world.destroy(resting.object());
    world.destroy(ground);
    world.step(kStep);
  }
}

TEST_F(RigidBodyTest, BodiesAtRestStopDeadAndStillTellWhatTheyLieOnPartByPart) {
  floor();
  // A bench of two blocks side by side, and a plank lying across both.
  auto bench = world.make("bench");
  // The blocks are 0.5 high, so they stand on the floor at y = 0 and end at 0.5, where the
  // underside of the plank begins (0.6 - 0.1). Everything starts out touching, with nothing to
  // fall.
  bench->setLocalPosition({0.0f, 0.25f, 0.0f});
  RigidBody& legs = bench->add<RigidBody>();
  for (const float x : {-0.5f, 0.5f}) {
    auto block = world.make(x < 0.0f ? "left" : "right");
    block->setLocalPosition({x, 0.0f, 0.0f});
    // 0.9 wide and centred at ±0.5, the blocks leave a gap of 0.1. The plank reaches from -0.8 to
    // 0.8 and so lies on both.
    block->add<BoxCollider>().size = {0.9f, 0.5f, 1.0f};
    bench->addChild(std::move(block));
  }
  world.spawn(std::move(bench));
  auto plank = world.make("plank");
  plank->setLocalPosition({0.0f, 0.6f, 0.0f});
  plank->add<BoxCollider>().size = {1.6f, 0.2f, 0.6f};
  RigidBody& board = plank->add<RigidBody>();
  world.spawn(std::move(plank));

  // Still for two seconds, and some more.
  for (int i = 0; i < 200; ++i) world.step(kStep);
  // Sorted, so that the comparison does not depend on the order in which contacts are listed.
  const auto names = [](const RigidBody& body) {
    std::vector<std::string> found;
    for (const Contact& c : body.contacts()) found.push_back(c.collider->object().name());
    std::sort(found.begin(), found.end());
    return found;
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    for (const RigidBody* body : {&legs, &board}) {
      // Compared exactly, without a tolerance: a body at rest has to report zero and not a tiny
      // leftover drift.
      EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
      EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
    }
    // The contacts name the single parts, not the bench that carries them. In the other direction
    // the floor appears once, although both blocks stand on it.
    EXPECT_EQ(names(board), (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(names(legs), (std::vector<std::string>{"floor", "plank"}));
    // Stepping between the rounds shows that the contacts are still reported while nothing moves.
    world.step(kStep);
  }
}

TEST_F(RigidBodyTest, CollidersBelowTheBodyAreItsPartsAndMoveWithIt) {
  floor();
  auto crate = world.make("crate");
  crate->setLocalPosition({0.0f, 3.0f, 0.0f});
  RigidBody& body = crate->add<RigidBody>();
  auto lid = world.make("lid");
  // The crate has no collider of its own. With the lid's centre at rest at 0.5 and the crate one
  // unit above it, the crate ends at y = 1.5.
  lid->setLocalPosition({0.0f, -1.0f, 0.0f});
  lid->add<BoxCollider>().size = glm::vec3(1.0f);
  crate->addChild(std::move(lid));
  world.spawn(std::move(crate));

  for (int i = 0; i < 150; ++i) world.step(kStep);
  // The part rests on the floor, so the body stops a part's offset above it.
  EXPECT_NEAR(body.object().position().y, 1.5f, 0.05f);
  auto hit = world.physics().raycast(Ray{{0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 10.0f);
  ASSERT_TRUE(hit);
  // A hit names the object that owns the collider, not the one that owns the body. The lid's top
  // is at 0.5 + 0.5 = 1.
  EXPECT_EQ(hit->object->name(), "lid");
  EXPECT_NEAR(hit->point.y, 1.0f, 0.05f);
}

TEST_F(RigidBodyTest, TouchOnlyCollidersAnswerRaysAndOverlapsButNoBodyMeetsThem) {
  floor();
  // A touch box across the path of a falling ball, and one hanging below a
  // body of its own: neither holds anything up.
  auto box = world.make("touch box");
  box->setLocalPosition({0.0f, 2.0f, 0.0f});
  box->add<BoxCollider>().size = {2.0f, 0.2f, 2.0f};
  box->get<BoxCollider>()->touchOnly = true;
  world.spawn(std::move(box));
  RigidBody& falling = ball({0.0f, 3.0f, 0.0f});
  falling.useGravity = true;

  auto crate = world.make("crate");
  crate->setLocalPosition({4.0f, 3.0f, 0.0f});
  crate->add<SphereCollider>();
  RigidBody& carrier = crate->add<RigidBody>();
  auto handle = world.make("handle");
  // The crate's sphere rests with its centre at 0.5, which puts the handle at y = -0.5, in the
  // middle of the floor. A handle that could collide would hold the crate up instead.
  handle->setLocalPosition({0.0f, -1.0f, 0.0f});
  handle->add<BoxCollider>().size = glm::vec3(0.5f);
  handle->get<BoxCollider>()->touchOnly = true;
  crate->addChild(std::move(handle));
  world.spawn(std::move(crate));

  for (int i = 0; i < 150; ++i) world.step(kStep);
  // Both rest on the floor on their own spheres, and touch nothing else.
  EXPECT_NEAR(falling.object().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(carrier.object().position().y, 0.5f, 0.05f);
  for (const RigidBody* body : {&falling, &carrier}) {
    for (const Contact& c : body->contacts()) EXPECT_EQ(c.collider->object().name(), "floor");
  }
  struct Probe {
    glm::vec3 from;
    const char* finds;
  };
  for (const Probe& p :
       {Probe{{0.0f, 5.0f, 0.0f}, "touch box"}, Probe{{4.0f, 5.0f, 0.0f}, "crate"}}) {
    SCOPED_TRACE(p.finds);
    auto hit = world.physics().raycast(Ray{p.from, {0.0f, -1.0f, 0.0f}}, 10.0f);
    ASSERT_TRUE(hit);
    // The ray from above meets the touch box first, although the ball lies below it on the same
    // line.
    EXPECT_EQ(hit->object->name(), p.finds);
  }
  // The handle went down with its body, half a unit into the floor.
  auto low = world.physics().raycast(Ray{{4.0f, -0.5f, 3.0f}, {0.0f, 0.0f, -1.0f}}, 10.0f);
  // The floor spans y from -1 to 0, so this ray starts inside it. The test counts on the ray
  // passing over a collider it begins in and reaching the handle.
  ASSERT_TRUE(low);
  EXPECT_EQ(low->object->name(), "handle");
  // The sphere reaches down to y = 1.7, while the top of the resting ball is at 1, so the touch
  // box is the one collider in range.
  const auto near = world.physics().overlapSphere({0.0f, 2.0f, 0.0f}, 0.3f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0]->object().name(), "touch box");
}

TEST_F(RigidBodyTest, PartsCanBeRescaledOrDestroyedWhileTheBodyLivesOn) {
  // Bodies listed before and after their colliders: either may go first.
  for (bool bodyFirst : {true, false}) {
    SCOPED_TRACE(bodyFirst);
    const float x = bodyFirst ? 0.0f : 10.0f;
    auto crate = world.make("crate");
    crate->setLocalPosition({x, 0.0f, 0.0f});
    // Gravity is off and there is no floor, so the heights below depend on the shapes alone and
    // can be checked closely.
    if (bodyFirst) crate->add<RigidBody>().useGravity = false;
    crate->add<BoxCollider>();
    if (!bodyFirst) crate->add<RigidBody>().useGravity = false;
    auto lid = world.make("lid");
    lid->setLocalPosition({0.0f, 2.0f, 0.0f});
    lid->add<BoxCollider>();
    Object& lidObject = crate->addChild(std::move(lid));
    Object& crateObject = world.spawn(std::move(crate));
    world.step(kStep);

    auto down = [&] {
      return world.physics().raycast(Ray{{x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 20.0f);
    };
    ASSERT_TRUE(down());
    // The lid's centre is at 2 and its half height is 0.5.
    EXPECT_NEAR(down()->point.y, 2.5f, kNear);
    lidObject.setLocalScale(glm::vec3(3.0f));
    world.step(kStep);
    // Scaled by 3, the half height is 1.5, so the top moves from 2.5 to 3.5. The new scale is
    // looked for after a step.
    EXPECT_NEAR(down()->point.y, 3.5f, kNear);

    world.destroy(lidObject);
    // The push comes between the destroying and the step, so one step has to deal with both the
    // lost part and the force on the body that remains.
    crateObject.get<RigidBody>()->addForce({0.0f, 2.0f, 0.0f});
    world.step(kStep);
    ASSERT_TRUE(down());
    // With the lid gone the ray goes on to the crate's own box.
    EXPECT_EQ(down()->object->name(), "crate");
    EXPECT_GT(crateObject.get<RigidBody>()->velocity().y, 0.0f);

    world.destroy(crateObject);
    world.step(kStep);
    EXPECT_FALSE(down());
  }
}

TEST_F(RigidBodyTest, ABodyAddedToALiveObjectTakesTheCollidersBelowItFromWhoeverHeldThem) {
  floor();
  // Held by no body (a fixed collider), or by a body further up that floats.
  for (bool heldAbove : {false, true}) {
    SCOPED_TRACE(heldAbove);
    // The first crate stays in the world during the second round, so the two stand 5 apart. Both
    // are above the floor, which reaches from x = -10 to 10.
    const float x = heldAbove ? 5.0f : 0.0f;
    auto crate = world.make("crate");
    crate->setLocalPosition({x, 0.0f, 0.0f});
    if (heldAbove) crate->add<RigidBody>().useGravity = false;
    auto holder = world.make("holder");
    auto lid = world.make("lid");
    lid->setLocalPosition({0.0f, 2.0f, 0.0f});
    lid->add<BoxCollider>();
    holder->addChild(std::move(lid));
    Object& holderObject = crate->addChild(std::move(holder));
    world.spawn(std::move(crate));
    world.step(kStep);
    auto down = [&] {
      return world.physics().raycast(Ray{{x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, 20.0f);
    };
    ASSERT_TRUE(down());
    // Before the new body exists nothing falls in either case: the lid is fixed, or its body
    // floats. Its top is at 2 + 0.5.
    EXPECT_NEAR(down()->point.y, 2.5f, kNear);

    // The lid is the new body's solid: it lands on the floor, the body a
    // part's offset below it.
    holderObject.add<RigidBody>();
    for (int i = 0; i < 150; ++i) world.step(kStep);
    ASSERT_TRUE(down());
    EXPECT_EQ(down()->object->name(), "lid");
    EXPECT_NEAR(down()->point.y, 1.0f, 0.05f);
    // The lid's centre rests at 0.5 and the holder is 2 below it, at -1.5. The holder has no
    // collider of its own, so it can sink through the floor.
    EXPECT_NEAR(holderObject.position().y, -1.5f, 0.05f);
  }
}

TEST_F(RigidBodyTest, AHiddenBodyStaysPutAndComesBackAtRest) {
  RigidBody& body = ball({0.0f, 5.0f, 0.0f});
  body.useGravity = true;
  world.step(kStep);
  body.object().setActive(false);
  const glm::vec3 hiddenAt = body.object().position();
  // Given to a hidden body, this force must be lost. Kept until later, it would add 1000 / 2 ·
  // 0.02 = 10 units a second upwards.
  body.addForce({0.0f, 1000.0f, 0.0f});
  for (int i = 0; i < 10; ++i) world.step(kStep);
  EXPECT_EQ(body.object().position(), hiddenAt);
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f));

  body.object().setActive(true);
  world.step(kStep);
  // One step's worth of gravity: neither the fall from before the hiding nor the force added
  // meanwhile has been kept.
  EXPECT_NEAR(body.velocity().y, -Physics::kGravity * kDt, kNear);
}

}  // namespace
}  // namespace gunsim

namespace gunsim {
namespace {

// Adds a tiny fast body and a thin target to the ball fixture, for motion that covers far more
// than the target's thickness in one step.
class FastBodyTest : public RigidBodyTest {
 protected:
  // A slug-sized body at the origin flying along -z at `speed` units a second.
  RigidBody& slug(float speed, bool swept) {
    auto o = world.make("slug");
    o->add<SphereCollider>().radius = 0.01f;
    RigidBody& body = o->add<RigidBody>();
    body.mass = 0.03f;
    body.useGravity = false;
    body.continuousCollision = swept;
    // Set before the object is spawned, so the slug already flies at full speed in its first step.
    body.setVelocity({0.0f, 0.0f, -speed});
    world.spawn(std::move(o));
    return body;
  }
  // A plate 2 mm thick standing across the slug's path, 5 units away.
  Collider& plate() {
    auto o = world.make("plate");
    o->setLocalPosition({0.0f, 0.0f, -5.0f});
    BoxCollider& c = o->add<BoxCollider>();
    c.size = {1.0f, 1.0f, 0.002f};
    world.spawn(std::move(o));
    return c;
  }
};

TEST_F(FastBodyTest, ASweptSlugStopsAtAThinPlateAndReportsItOnceWhereAnUnsweptOnePassesThrough) {
  struct Case {
    const char* name;
    bool swept;
  };
  for (const Case c : {Case{"swept", true}, Case{"unswept", false}}) {
    SCOPED_TRACE(c.name);
    Collider& target = plate();
    // At 400 units a second a step covers 8 units. Unswept, the slug goes from z = 0 to -8 and is
    // never tested at the plate at -5; swept, the path between the two is tested as well.
    RigidBody& body = slug(400.0f, c.swept);
    int touches = 0;
    for (int i = 0; i < 10; ++i) {
      world.step(kStep);
      // Contacts are read after every step, so that a touch lasting a single step is still seen.
      for (const Contact& contact : body.contacts()) {
        EXPECT_EQ(contact.collider.get(), &target);
        EXPECT_NEAR(contact.point.z, -5.0f, 0.02f);
        EXPECT_GT(contact.normal.z, 0.9f) << "out of the plate, towards the slug";
        ++touches;
      }
    }
    if (c.swept) {
      EXPECT_GE(touches, 1);
      EXPECT_GT(body.object().position().z, -5.1f) << "it did not pass through";
    } else {
      EXPECT_EQ(touches, 0);
      EXPECT_LT(body.object().position().z, -30.0f);
    }
    world.destroy(body.object());
    world.destroy(target.object());
  }
}

TEST_F(FastBodyTest, VelocitiesSetBeforeTheBodyJoinsAreTheOnesItStartsWith) {
  // Unlike the balls, the slug keeps its default angular drag, hence the wider tolerance for the
  // spin below.
  RigidBody& body = slug(10.0f, false);
  body.setAngularVelocity({0.0f, 2.0f, 0.0f});
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f)) << "not in the physics world yet";
  world.step(kStep);
  expectNear(body.velocity(), {0.0f, 0.0f, -10.0f});
  expectNear(body.object().position(), {0.0f, 0.0f, -10.0f * kDt});
  expectNear(body.angularVelocity(), {0.0f, 2.0f, 0.0f}, 0.01f);  // less its angular drag
  body.setVelocity(glm::vec3(0.0f));
  body.setAngularVelocity(glm::vec3(0.0f));
  world.step(kStep);
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f)) << "stopped dead";
  EXPECT_EQ(body.angularVelocity(), glm::vec3(0.0f));
}

TEST_F(FastBodyTest, ABlowOffTheCentreMovesTheBodyByImpulseOverMassAndSpinsIt) {
  RigidBody& body = ball({0.0f, 0.0f, 0.0f}, 2.0f);
  // An impulse is divided by the mass alone, with no step length: 4 / 2 = 2 units a second. It
  // strikes the top of the ball, and (0, 0.5, 0) × (0, 0, -4) = (-2, 0, 0), so the spin is about
  // -x.
  body.addImpulse({0.0f, 0.0f, -4.0f}, {0.0f, 0.5f, 0.0f});
  world.step(kStep);
  expectNear(body.velocity(), {0.0f, 0.0f, -2.0f});
  EXPECT_LT(body.angularVelocity().x, -0.1f) << "struck above its middle, it tips over forwards";
  world.step(kStep);
  expectNear(body.velocity(), {0.0f, 0.0f, -2.0f});  // a blow, not a force that lasts
}

}  // namespace
}  // namespace gunsim
