/*
 * Checks that a TouchRay kept across frames gives the same hit as a raycast worked out from the
 * screen at that moment. One scene holds two cameras and a wall, and a table of changes is applied
 * to it one row after another. After each row the same TouchRay and the physics raycast get the
 * same finger and reach, and their hits are compared.
 */
#include "firearms/touch_ray.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace gunsim {
namespace {

// The kept ray must be the one the camera casts now: after each change, in
// turn, the touch strikes exactly where a fresh cast from the screen does.
TEST(TouchRayTest, EveryChangeOfFingerScreenOrCameraIsSeenByTheNextCast) {
  Kinds kinds;
  MemoryPrefs prefs;
  World world(kinds, prefs);
  world.log().setEcho(false);
  auto addCamera = [&world](const std::string& name, bool main) -> Camera& {
    auto eye = world.make(name);
    auto& camera = eye->add<Camera>();
    camera.main = main;
    return *world.spawn(std::move(eye)).get<Camera>();
  };
  Camera& first = addCamera("first", true);
  Camera& second = addCamera("second", false);
  // Offset from the first camera, so that making this one main moves the ray; from the same place
  // a stale ray could pass unnoticed.
  second.object().setLocalPosition({0.3f, 0.2f, 0.0f});
  auto wall = world.make("wall");
  wall->setLocalPosition({0.0f, 0.0f, -10.0f});
  wall->add<BoxCollider>().size = glm::vec3(40.0f, 40.0f, 1.0f);
  world.spawn(std::move(wall));
  world.step();

  glm::vec2 finger{640.0f, 360.0f};
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The changes add up: each row runs with the earlier ones still in force. The lambdas hold
  // references, so they alter the very finger and cameras that the loop casts with.
  const std::vector<Change> changes{
      {"nothing", [] {}},
      {"the finger",
       [&] {
         finger = {700.0f, 300.0f};
       }},
      {"the camera's place",
       [&] {
         first.object().setLocalPosition({0.5f, 0.0f, 0.0f});
       }},
      {"the camera's turn",
       [&] { first.object().setLocalRotation(glm::angleAxis(0.1f, glm::vec3(0, 1, 0))); }},
      {"the field of view", [&] { first.fieldOfView = 40.0f; }},
      {"the screen",
       [&] {
         world.setScreenSize({800.0f, 600.0f});
       }},
      {"the main camera",
       [&] {
         first.main = false;
         second.main = true;
       }},
  };
  // Made once, outside the loop: a new one for each row would have no earlier ray to reuse
  // wrongly.
  TouchRay touch;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    const auto kept = touch.cast(world, finger, 100.0f);
    const auto fresh = world.physics().raycastFromScreen(world, finger, 100.0f);
    // Both must hit before they are read, and two misses would prove nothing.
    ASSERT_TRUE(kept && fresh);
    EXPECT_EQ(kept->point, fresh->point);
    EXPECT_EQ(kept->distance, fresh->distance);
  }
}

}  // namespace
}  // namespace gunsim
