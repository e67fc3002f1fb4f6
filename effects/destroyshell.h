#pragma once

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// On a spent casing: removes its object 1 s after the casing appeared.
class destroyshell final : public Component {
 public:
  static constexpr const char* kKind = "destroyshell";
  static void describe(Describe<destroyshell>& d);

  void started() override;
};

}  // namespace gunsim
