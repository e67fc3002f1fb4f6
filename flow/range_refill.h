#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class GamePlayScript;
template <class T>
class Describe;

/// The range's Refill control: the gun shown gets a full clip, whichever kind
/// it is, so a totally empty gun never needs a key a phone does not have.
class RangeRefill final : public Component {
 public:
  static constexpr const char* kKind = "RangeRefill";
  static void describe(Describe<RangeRefill>& d);

  Ref<GamePlayScript> range;  ///< whose `Guns` the shown gun is one of

  [[nodiscard]] std::string check() const override;
  void Refill();
};

}  // namespace gunsim
