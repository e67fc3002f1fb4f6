#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/prefs/prefs.h"

namespace gunsim::testing {

/// 100 frames a second, so that every timing of the gallery falls on a frame.
inline constexpr Micros kMeleeFrame = 10'000;

/// A quiet world for a weapon laid out in code, stepped on the game clock.
class MeleeRigTest : public ::testing::Test {
 protected:
  MeleeRigTest() { world.log().setEcho(false); }

  /// Runs frames until `until` seconds of game time, calling `watch` after each.
  void runUntil(double until, const std::function<void()>& watch = {}) {
    while (world.now() < toMicros(until)) {
      world.step(kMeleeFrame);
      if (watch) watch();
    }
  }
  /// K down and up within one frame.
  void pressK() {
    world.input().keyDown(kReloadKey);
    world.input().keyUp(kReloadKey);
    world.step(kMeleeFrame);
  }
  /// One frame with no key, so that the next press counts as new.
  void rest() { world.step(kMeleeFrame); }

  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
};

}  // namespace gunsim::testing
