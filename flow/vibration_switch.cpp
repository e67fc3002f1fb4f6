/*
 * Flips a stored preference and writes the resulting state to a label, both at start and after
 * each toggle.
 */
#include "flow/vibration_switch.h"

#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/ui/text.h"

namespace gunsim {

void VibrationSwitch::describe(Describe<VibrationSwitch>& d) {
  d.field("label", &VibrationSwitch::label).operation("Toggle", &VibrationSwitch::Toggle);
}

std::string VibrationSwitch::check() const {
  return label == nullptr ? "'label' is required" : "";
}

void VibrationSwitch::started() {
  show();
}

void VibrationSwitch::Toggle() {
  Prefs& prefs = world().prefs();
  // The key stores "off", so 0 means vibration is on; 0 becomes 1, and any other value goes back
  // to 0.
  prefs.setInt(kVibrationOffKey, prefs.getInt(kVibrationOffKey) == 0 ? 1 : 0);
  show();
}

void VibrationSwitch::show() {
  label->text = world().prefs().getInt(kVibrationOffKey) == 0 ? "VIBRATION ON" : "VIBRATION OFF";
}

}  // namespace gunsim
