#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace gunsim {

template <class T>
class Describe;

/// On a target downrange: lights `flash` for a moment on each "Damage" it
/// receives (the marks that slugs leave show where; a DamageTally beside it
/// counts them).
class HitLamp final : public Component {
 public:
  static constexpr const char* kKind = "HitLamp";
  static void describe(Describe<HitLamp>& d);

  Ref<Object> flash;           ///< shown for `flashSeconds` per hit
  float flashSeconds = 0.12f;  ///< seconds

  void activated() override;
  void Damage(float amount);
  /// Puts the lamp out.
  void putBack();
  [[nodiscard]] std::string check() const override;

 private:
  Sequence showFlash();
};

}  // namespace gunsim
