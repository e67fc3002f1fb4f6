/*
 * Checks that Haptics limits a pulse before passing it to its output and drops one that has no
 * strength or no length. Each case uses a fresh Haptics and recorder, so the recorded count is 0
 * or 1.
 */
#include "platform/haptics/haptics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/haptics/recorded_haptics.h"

namespace gunsim {
namespace {

TEST(HapticsTest, APulseReachesTheDeviceWithinItsRangeAndNothingIsSentForNone) {
  // NaN makes every ordered comparison false, so a test such as "strength <= 0" would let it
  // through; both arguments are tried with it.
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float strength, seconds;
    bool sent;
    float feltStrength, feltSeconds;
  };
  const Case cases[] =
      {
          {0.5f, 0.04f, true, 0.5f, 0.04f},
          {3.0f, 5.0f, true, 1.0f, 1.0f},  // the device takes at most full strength for a second
          {0.0f, 0.04f, false, 0, 0},
          {0.5f, 0.0f, false, 0, 0},
          {-1.0f, 0.04f, false, 0, 0},
          {kNaN, 0.04f, false, 0, 0},
          {0.5f, kNaN, false, 0, 0},
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.strength << " for " << c.seconds << " s");
    Haptics haptics;
    haptics.pulse(c.strength, c.seconds);  // no device: nothing to go wrong
    RecordedHaptics felt;
    haptics.setOutput(&felt);
    haptics.pulse(c.strength, c.seconds);
    // A count of one also shows that the pulse sent before the output was set is dropped, not kept
    // for later.
    EXPECT_EQ(felt.pulses(), c.sent ? 1u : 0u);
    if (!c.sent) continue;
    EXPECT_FLOAT_EQ(felt.lastStrength(), c.feltStrength);
    EXPECT_FLOAT_EQ(felt.lastSeconds(), c.feltSeconds);
  }
}

}  // namespace
}  // namespace gunsim
