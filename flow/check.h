#pragma once

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// Start-up: records the launch, then opens the main menu after 0.5 s.
class check final : public Component {
 public:
  static constexpr const char* kKind = "check";
  static void describe(Describe<check>& d);

  void started() override;
  void gotoGame();
};

}  // namespace gunsim
