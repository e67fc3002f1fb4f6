#pragma once

#include <string>

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// Beside a particle emitter that collides: writes the name of every object
/// its particles strike to the diagnostic log (an empty line for no name).
class collisionscriptcheck final : public Component {
 public:
  static constexpr const char* kKind = "collisionscriptcheck";
  static void describe(Describe<collisionscriptcheck>& d);

  void OnParticleCollision(std::string other);
};

}  // namespace gunsim
