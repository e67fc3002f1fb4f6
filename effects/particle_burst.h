#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// On an effect: its object's ParticleEmitter throws out `count` particles at
/// once, before the effect's first frame (the fireball and debris of a blast).
class ParticleBurst final : public Component {
 public:
  static constexpr const char* kKind = "ParticleBurst";
  static void describe(Describe<ParticleBurst>& d);

  std::int32_t count = 30;  ///< particles, 0 or more

  void started() override;
  [[nodiscard]] std::string check() const override;
};

}  // namespace gunsim
