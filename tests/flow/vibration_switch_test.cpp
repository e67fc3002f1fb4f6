/*
 * Drives the vibration toggle through one round, off and on again, and compares the label's text
 * with the integer kept in the preferences after each press.
 */
#include "flow/vibration_switch.h"

#include <gtest/gtest.h>

#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/level/kinds.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"

namespace gunsim {
namespace {

TEST(VibrationSwitchTest, ToggleTurnsTheVibrationOffAndOnAndTheLabelSaysSo) {
  Kinds kinds;
  MemoryPrefs prefs;
  World world{kinds, prefs};
  auto o = world.make("Vibration");
  Text& label = o->add<Text>();
  auto& toggle = o->add<VibrationSwitch>();
  // The label is set before the object joins the world, and one step runs before its text is first
  // read.
  toggle.label = &label;
  world.spawn(std::move(o));
  world.step();
  EXPECT_EQ(label.text, "VIBRATION ON") << "on until the player turns it off";

  toggle.Toggle();
  EXPECT_EQ(prefs.getInt(kVibrationOffKey), 1);
  EXPECT_EQ(label.text, "VIBRATION OFF");
  toggle.Toggle();
  EXPECT_EQ(prefs.getInt(kVibrationOffKey), 0);
  EXPECT_EQ(label.text, "VIBRATION ON");
}

}  // namespace
}  // namespace gunsim
