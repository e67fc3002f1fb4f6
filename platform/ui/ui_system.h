#pragma once

#include <cstdint>

namespace gunsim {

class Control;
class World;

/// Delivers taps to the controls under them: a control fires when a touch
/// goes down and comes up on it.
class UiSystem {
 public:
  /// Reads this frame's pointer and fire button; the first phase of a frame.
  void handlePointer(World& world);

 private:
  Control* at(World& world) const;
  std::uint64_t pressedObject_ = 0;
};

}  // namespace gunsim
