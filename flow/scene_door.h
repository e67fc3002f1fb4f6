#pragma once

#include <string>

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// A way between screens beside the menu, gallery and range flow: the menu's
/// door to the yard and the yard's Back (a control, Escape, a phone's back
/// button) both load the scene it names.
class SceneDoor final : public Component {
 public:
  static constexpr const char* kKind = "SceneDoor";
  static void describe(Describe<SceneDoor>& d);

  std::string scene;  ///< the scene opened

  [[nodiscard]] std::string check() const override;
  void Open();
};

}  // namespace gunsim
