#pragma once

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// On a finished effect: removes its object 5 s after it appeared.
class Destroyparticle final : public Component {
 public:
  static constexpr const char* kKind = "Destroyparticle";
  static void describe(Describe<Destroyparticle>& d);

  void started() override;
};

}  // namespace gunsim
