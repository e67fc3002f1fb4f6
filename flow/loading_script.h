#pragma once

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// Start-up without the launch record: opens the main menu after 1 s.
class LoadingScript final : public Component {
 public:
  static constexpr const char* kKind = "LoadingScript";
  static void describe(Describe<LoadingScript>& d);

  void started() override;
  void StartGame();
};

}  // namespace gunsim
