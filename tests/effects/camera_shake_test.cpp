/*
 * Steps one world through 90 frames of 10 ms, spawns three shakes at set frames and measures after
 * each step how far the main camera is from its rest position. Overlapping shakes must move it,
 * stay within a bound and leave no drift behind.
 */
#include "effects/camera_shake.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"

namespace gunsim {
namespace {

constexpr Micros kFrame = 10'000;

TEST(CameraShakeTest, OverlappingShakesMoveTheCameraAndLeaveItWhereItWas) {
  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  auto eye = world.make("Camera");
  eye->setLocalPosition({0.25f, 1.5f, 0.0f});
  eye->add<Camera>().main = true;
  Object& camera = world.spawn(std::move(eye));
  const glm::vec3 rest = camera.localPosition();

  struct Shake {
    glm::vec3 at;
    int startFrame;
  };
  // The first is out of reach; the third begins halfway through the second.
  const Shake shakes[] = {{{0, 0, -90}, 0}, {{0, 0, -5}, 10}, {{1, 0, -8}, 25}};
  float moved = 0.0f;
  for (int frame = 0; frame < 90; ++frame) {
    for (const Shake& s : shakes) {
      if (s.startFrame != frame) continue;
      auto o = world.make("Blast");
      o->setLocalPosition(s.at);
      o->add<CameraShake>();
      world.spawn(std::move(o));
    }
    world.step(kFrame);
    const float off = glm::length(camera.localPosition() - rest);
    // Only the shake 90 units away exists before frame 10, so the offset must be exactly zero.
    if (frame < 10) {
      EXPECT_EQ(off, 0.0f) << "the blast out of reach does not shake";
    }
    moved = std::max(moved, off);
  }
  EXPECT_GT(moved, 0.005f);
  // At most two shakes in reach overlap, so the bound is twice 0.03, one share for each.
  EXPECT_LE(moved, 2 * 0.03f);
  EXPECT_LT(glm::length(camera.localPosition() - rest), 1e-6f);
}

}  // namespace
}  // namespace gunsim
