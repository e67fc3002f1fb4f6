#pragma once

namespace gunsim {

class World;

/// The physics world: colliders, rigid bodies, ray casts and overlaps.
class Physics {
 public:
  /// Applies the forces added since the last step and moves the bodies.
  void step(World& world, double seconds);
};

}  // namespace gunsim
