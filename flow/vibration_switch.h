#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class Text;
template <class T>
class Describe;

/// The menu's setting for the vibration on a shot: `Toggle` (its control)
/// turns it off or on again, kept in the preferences so every later visit
/// and run finds it, and `label` says how it stands.
class VibrationSwitch final : public Component {
 public:
  static constexpr const char* kKind = "VibrationSwitch";
  static void describe(Describe<VibrationSwitch>& d);

  Ref<Text> label;  ///< "VIBRATION ON" or "VIBRATION OFF"

  [[nodiscard]] std::string check() const override;
  void started() override;
  void Toggle();

 private:
  void show();
};

}  // namespace gunsim
