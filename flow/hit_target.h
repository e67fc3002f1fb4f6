#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace gunsim {

template <class T>
class Describe;

/// On a target downrange: counts the "Damage" it receives and lights `flash`
/// for a moment on each (the marks that slugs leave show where).
class HitTarget final : public Component {
 public:
  static constexpr const char* kKind = "HitTarget";
  static void describe(Describe<HitTarget>& d);

  Ref<Object> flash;           ///< may be none: shown for `flashSeconds` per hit
  float flashSeconds = 0.12f;  ///< seconds
  std::int32_t hits = 0;       ///< internal: "Damage" received since put back
  float taken = 0.0f;          ///< internal: their sum

  void activated() override;
  void Damage(float amount);
  /// Forgets the hits and puts the flash out.
  void putBack();

 private:
  Sequence showFlash();
};

}  // namespace gunsim
