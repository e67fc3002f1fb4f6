/*
 * Asks the world's physics for rays, screen rays and sphere overlaps, and checks which colliders
 * answer and where. The fixture spawns simple boxes and balls, and cast() sends a ray along -z, so
 * most expected values are the z of a near face. Many queries come right after a spawn, a move or
 * a change of the active flag, with no step in between: they have to see the objects as they are
 * at that moment. The tests that do step look at what a step might leave outdated.
 */
#include "platform/physics/physics.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"

namespace gunsim {
namespace {

constexpr float kNear = 1e-3f;

class PhysicsQueryTest : public ::testing::Test {
 protected:
  PhysicsQueryTest() : world(kinds, prefs) { world.log().setEcho(false); }

  // A box without a RigidBody, tagged "<name>-tag" so a hit can be checked for the tag it carries.
  // It is complete before it is spawned; the world owns it from then on, and the reference lets
  // the test move, hide or destroy it.
  Object& box(const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
    auto o = world.make(name);
    o->setTag(name + "-tag");
    o->setLocalPosition(at);
    o->add<BoxCollider>().size = size;
    return world.spawn(std::move(o));
  }

  Object& ball(const std::string& name, glm::vec3 at, float radius) {
    auto o = world.make(name);
    o->setLocalPosition(at);
    o->add<SphereCollider>().radius = radius;
    return world.spawn(std::move(o));
  }

  // A ray along -z from `origin`.
  std::optional<RayHit> cast(glm::vec3 origin = glm::vec3(0.0f), float length = 100.0f) {
    return world.physics().raycast(Ray{origin, {0.0f, 0.0f, -1.0f}}, length);
  }

  // Gives a miss a name too, so comparing it fails with a readable text instead of reading an
  // empty optional.
  std::string nameOf(const std::optional<RayHit>& hit) {
    return hit ? hit->object->name() : std::string("nothing");
  }

  Kinds kinds;
  MemoryPrefs prefs;
  // Has to follow kinds and prefs, which its constructor takes: members are built in the order
  // they are declared.
  World world;
};

TEST_F(PhysicsQueryTest, RayStopsAtTheNearestColliderWhicheverJoinedFirst) {
  struct Case {
    float x;
    float firstZ;
    float secondZ;
    const char* nearest;
  };
  // The same two depths with the spawning order swapped, so taking the first or the last collider
  // found would fail one of them. The cases share a world, hence the second pair at x = 10, out of
  // the first ray's way.
  const Case cases[] = {{0.0f, -5.0f, -10.0f, "first"}, {10.0f, -10.0f, -5.0f, "second"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nearest);
    box(std::string("first"), {c.x, 0.0f, c.firstZ});
    box(std::string("second"), {c.x, 0.0f, c.secondZ});
    auto hit = cast({c.x, 0.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.nearest);
    EXPECT_EQ(hit->tag, std::string(c.nearest) + "-tag");
    EXPECT_EQ(hit->collider, hit->object->get<BoxCollider>());
    // The nearer box is centred at z = -5 and is one unit deep, so its near face is at -4.5.
    EXPECT_NEAR(hit->point.z, -4.5f, kNear);
    EXPECT_NEAR(hit->distance, 4.5f, kNear);
  }
}

TEST_F(PhysicsQueryTest, RayHitTellsTheOutwardNormalOfTheFaceItMet) {
  struct Case {
    const char* name;
    float yawDegrees;  ///< the box turned about y
    glm::vec3 origin;
    glm::vec3 direction;
  };
  // The slanting ray falls 4.5 to the top at y = 0.5 and drifts from z = 0.3 to -0.15, still on
  // the box. Its direction is slightly longer than 1, so the normal can't depend on a unit
  // direction.
  const Case cases[] = {{"front", 0.0f, {0, 0, 5}, {0, 0, -1}},
                        {"side", 0.0f, {5, 0, 0}, {-1, 0, 0}},
                        {"top, slanting", 0.0f, {0, 5, 0.3f}, {0, -1, -0.1f}},
                        {"front, turned", 30.0f, {0, 0, 5}, {0, 0, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& o = box("box", glm::vec3(0.0f));
    const glm::quat turn = glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0, 1, 0));
    o.setLocalRotation(turn);
    auto hit = world.physics().raycast(Ray{c.origin, c.direction}, 100.0f);
    ASSERT_TRUE(hit);
    // The face met is the one whose outward normal points most against the ray.
    glm::vec3 face(0.0f);
    // Works out the expected normal without asking the physics. `face` starts at zero, so only
    // faces turned towards the ray can replace it. With the box turned by 30 degrees the front
    // scores -0.866 and a side -0.5, so the front wins with normal (0.5, 0, 0.866).
    for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
      for (const float sign : {1.0f, -1.0f}) {
        const glm::vec3 n = turn * (axis * sign);
        if (glm::dot(n, c.direction) < glm::dot(face, c.direction)) face = n;
      }
    }
    EXPECT_NEAR(hit->normal.x, face.x, kNear);
    EXPECT_NEAR(hit->normal.y, face.y, kNear);
    EXPECT_NEAR(hit->normal.z, face.z, kNear);
    // The next case puts its box at the same place, so this one must be gone by then.
    world.destroy(o);
  }
}

// The near face is 9.5 away: 9.4 falls short of it and 9.6 reaches it, though the centre at 10 is
// beyond both.
TEST_F(PhysicsQueryTest, RayReachesNoFurtherThanItsLength) {
  box("wall", {0.0f, 0.0f, -10.0f});
  EXPECT_FALSE(cast({}, 9.4f));
  EXPECT_TRUE(cast({}, 9.6f));
}

TEST_F(PhysicsQueryTest, RayPassesThroughTheIgnoreRaycastLayerThatOverlapsStillSee) {
  Object& glass = box("glass", {0.0f, 0.0f, -5.0f});
  box("wall", {0.0f, 0.0f, -10.0f});
  glass.setLayer(Object::kIgnoreRaycastLayer);
  EXPECT_EQ(nameOf(cast()), "wall");
  // The sphere reaches from z = -4 to -6, so the one collider found is the glass that the ray has
  // just passed through.
  EXPECT_EQ(world.physics().overlapSphere({0.0f, 0.0f, -5.0f}, 1.0f).size(), 1u);

  glass.setLayer(0);
  EXPECT_EQ(nameOf(cast()), "glass");
}

TEST_F(PhysicsQueryTest, InactiveAndDestroyedCollidersAreNotHit) {
  Object& nearWall = box("near", {0.0f, 0.0f, -5.0f});
  box("far", {0.0f, 0.0f, -10.0f});

  nearWall.setActive(false);
  EXPECT_EQ(nameOf(cast()), "far");
  nearWall.setActive(true);
  EXPECT_EQ(nameOf(cast()), "near");

  // Hidden through a parent, and a collider that joined while hidden.
  auto parent = world.make("parent");
  // Set before the child is attached and the parent spawned, so the child's collider joins the
  // world already hidden. It must be left out now and still be known once the parent is shown.
  parent->setActive(false);
  auto child = world.make("child");
  child->setLocalPosition({0.0f, 0.0f, -2.0f});
  child->add<BoxCollider>();
  // addChild and spawn take over ownership, so these references are the way to reach the two
  // objects later.
  Object& hiddenChild = parent->addChild(std::move(child));
  Object& hiddenParent = world.spawn(std::move(parent));
  EXPECT_EQ(nameOf(cast()), "near");
  hiddenParent.setActive(true);
  EXPECT_EQ(nameOf(cast()), "child");

  world.destroy(hiddenChild);
  // A destroyed object is out of queries at once. The near wall below is queried only after a
  // step, which covers the time after that step has run.
  EXPECT_EQ(nameOf(cast()), "near");
  world.destroy(nearWall);
  world.step();
  EXPECT_EQ(nameOf(cast()), "far");
}

TEST_F(PhysicsQueryTest, QueriesSeeCollidersWhereTheirObjectsAreNow) {
  Object& wall = box("wall", {0.0f, 0.0f, -10.0f});
  world.step();
  wall.setLocalPosition({0.0f, 0.0f, -20.0f});
  auto hit = cast();
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, -19.5f, kNear);

  // The centre turns and moves with the object.
  wall.get<BoxCollider>()->center = {0.0f, 0.0f, 4.0f};
  // Half a turn about y makes the local +4 point to -z: the box's centre lands at -20 - 4 = -24
  // and its near face at -23.5. Ignoring the turn would give a centre at -16.
  wall.setLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
  hit = cast();
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, -23.5f, kNear);
  EXPECT_NEAR(wall.get<BoxCollider>()->worldCentre().z, -24.0f, kNear);
}

TEST_F(PhysicsQueryTest, ScaleOfTheObjectAndItsParentsAppliesToTheCollider) {
  auto parent = world.make("parent");
  parent->setLocalScale(glm::vec3(2.0f));
  auto child = world.make("child");
  // The parent's scale applies to the child's offset as well as to its size. The collider becomes
  // 2 × 2 × 6, and its near face is at -10 + 3 = -7.
  child->setLocalPosition({0.0f, 0.0f, -5.0f});  // -10 in the world
  child->setLocalScale({1.0f, 1.0f, 3.0f});
  child->add<BoxCollider>();
  parent->addChild(std::move(child));
  world.spawn(std::move(parent));
  auto hit = cast();
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, -7.0f, kNear);  // half of 1 × 2 × 3

  // A sphere takes the largest scale; scaling later is seen too.
  Object& round = ball("round", {10.0f, 0.0f, -10.0f}, 0.5f);
  // The radius becomes 0.5 * 4 = 2 in every direction, so the ball's surface is met at -10 + 2 =
  // -8.
  round.setLocalScale({1.0f, 1.0f, 4.0f});
  hit = cast({10.0f, 0.0f, 0.0f});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, -8.0f, kNear);
}

TEST_F(PhysicsQueryTest, ScreenRaysStartAtTheMainCameraThroughThePixel) {
  world.setScreenSize({1280.0f, 720.0f});
  // Without a main camera there is nothing to cast from.
  auto spare = world.make("spare");
  spare->add<Camera>();
  world.spawn(std::move(spare));
  box("target", {0.0f, 0.0f, -10.0f});
  // The target is there and so is a camera, but that one isn't marked main, so the result has to
  // be empty.
  EXPECT_FALSE(world.physics().raycastFromScreen(world, {640.0f, 360.0f}, 100.0f));

  auto eye = world.make("eye");
  eye->setLocalPosition({0.0f, 1.0f, 0.0f});
  Camera& camera = eye->add<Camera>();
  camera.main = true;
  camera.fieldOfView = 60.0f;
  world.spawn(std::move(eye));
  // Level with the eye at y = 1. The target spawned earlier reaches only up to y = 0.5, so the ray
  // through the middle of the screen passes over it.
  box("level", {0.0f, 1.0f, -10.0f}, {0.2f, 0.2f, 1.0f});

  auto centre = world.physics().raycastFromScreen(world, {640.0f, 360.0f}, 100.0f);
  ASSERT_TRUE(centre);
  EXPECT_EQ(centre->object->name(), "level");
  EXPECT_NEAR(centre->point.y, 1.0f, kNear);

  // The top-left pixel looks up and to the left, at the edges of the view.
  const float up = std::tan(glm::radians(30.0f));
  const glm::vec3 corner = glm::normalize(glm::vec3(-up * 1280.0f / 720.0f, up, -1.0f));
  box("corner", glm::vec3(0.0f, 1.0f, 0.0f) + corner * 20.0f, glm::vec3(0.4f));
  auto hit = world.physics().raycastFromScreen(world, {0.0f, 0.0f}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "corner");
  // The same ray with less length: the box is centred 20 from the eye and its corners are within
  // 0.35 of its centre, so nothing of it is nearer than 19.6.
  EXPECT_FALSE(world.physics().raycastFromScreen(world, {0.0f, 0.0f}, 19.0f));
}

// A collider counts when its surface comes within the radius, wherever its centre is: faceInside
// is centred at 3, outside the 2.5, but its face at 2 is inside.
TEST_F(PhysicsQueryTest, OverlapSphereFindsEveryTouchingColliderInJoinOrder) {
  box("faceInside", {3.0f, 0.0f, 0.0f}, glm::vec3(2.0f));  // near face at 2
  ball("ballOutside", {0.0f, 4.1f, 0.0f}, 1.5f);           // reaches 2.6
  ball("centre", {0.0f, 0.0f, 0.0f}, 0.1f);
  box("boxOutside", {4.0f, 0.0f, 0.0f}, glm::vec3(1.0f));  // near face at 3.5
  Object& hidden = box("hidden", {0.0f, -1.0f, 0.0f});
  hidden.setActive(false);
  ball("ballTouching", {0.0f, 0.0f, -3.5f}, 1.2f);  // reaches 2.3

  std::vector<std::string> found;
  for (Collider* c : world.physics().overlapSphere({0.0f, 0.0f, 0.0f}, 2.5f)) {
    found.push_back(c->object().name());
  }
  // The order is that of spawning, not of distance, or "centre" would be first. The hidden box
  // overlaps too and is left out.
  EXPECT_EQ(found, (std::vector<std::string>{"faceInside", "centre", "ballTouching"}));
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsBodiesWhereTheyAreNowAmongTheFixedInJoinOrder) {
  // Gravity is off, so a body moves only by the velocity or the position the test gives it. The
  // names tell how each one ends up: come into the sphere, gone from it, or carried off by its
  // speed.
  const auto body = [this](const std::string& name, glm::vec3 at) -> Object& {
    Object& o = box(name, at, glm::vec3(0.5f));
    o.add<RigidBody>().useGravity = false;
    return o;
  };
  Object& arrived = body("arrived", {0.0f, 0.0f, 50.0f});
  box("fixed", {0.0f, 1.0f, 0.0f});
  Object& left = body("left", {0.0f, -1.0f, 0.0f});
  Object& fallen = body("fallen", {0.0f, 0.0f, -1.0f});
  // Lets a step run with the bodies at their first places, so an answer based on those would list
  // "left" and "fallen" and miss "arrived".
  world.step();
  // Carried in and out by hand, and moved by its own motion.
  arrived.setLocalPosition({1.0f, 0.0f, 0.0f});
  left.setLocalPosition({0.0f, -50.0f, 0.0f});
  fallen.get<RigidBody>()->setVelocity({0.0f, 0.0f, -60.0f});
  world.step();
  world.step();

  std::vector<std::string> found;
  for (Collider* c : world.physics().overlapSphere({0.0f, 0.0f, 0.0f}, 1.5f)) {
    found.push_back(c->object().name());
  }
  // "arrived" comes first although it came near last: it was spawned before the fixed box, and
  // bodies and fixed colliders share one order.
  EXPECT_EQ(found, (std::vector<std::string>{"arrived", "fixed"}));
}

// The crate has a collider and a body on the same object. The overlap has to list it once, not
// once for each of them, and the ray meets its near face at 9.5 as with a plain box.
TEST_F(PhysicsQueryTest, RayHitsAPartOfABodyButNeverTheBodyTwice) {
  auto crate = world.make("crate");
  crate->setLocalPosition({0.0f, 0.0f, -10.0f});
  crate->add<BoxCollider>();
  crate->add<RigidBody>().useGravity = false;
  world.spawn(std::move(crate));
  auto hit = cast();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "crate");
  EXPECT_NEAR(hit->distance, 9.5f, kNear);
  EXPECT_EQ(world.physics().overlapSphere({0.0f, 0.0f, -10.0f}, 1.0f).size(), 1u);
}

}  // namespace
}  // namespace gunsim
