#pragma once

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// On an effect: removes its object `destime` seconds after it appeared.
class DestroyparticleNew final : public Component {
 public:
  static constexpr const char* kKind = "DestroyparticleNew";
  static void describe(Describe<DestroyparticleNew>& d);

  float destime = 0.0f;  ///< seconds; 0 removes it at the end of its first frame

  void started() override;
};

}  // namespace gunsim
