#pragma once

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// The main menu: Play opens the weapon gallery.
class MainMenuScript final : public Component {
 public:
  static constexpr const char* kKind = "MainMenuScript";
  static void describe(Describe<MainMenuScript>& d);

  void Play_button();
};

}  // namespace gunsim
