#pragma once

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// The range's way out: Back (a control, Escape, a phone's back button)
/// returns to the gallery, which then opens at the gun the range showed.
class RangeBack final : public Component {
 public:
  static constexpr const char* kKind = "RangeBack";
  static void describe(Describe<RangeBack>& d);

  void Back();
};

}  // namespace gunsim
