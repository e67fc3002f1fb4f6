#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// On the hinge of a steel plate hung downrange: each "Damage" swings the
/// plate back, away from the shooter, and it swings to and fro about the
/// hinge's local x axis until it settles again.
class SwingingPlate final : public Component {
 public:
  static constexpr const char* kKind = "SwingingPlate";
  static void describe(Describe<SwingingPlate>& d);

  float length = 0.4f;     ///< units from the hinge to the plate's middle
  float push = 1.5f;       ///< degrees a second of swing for each point of damage
  float damping = 1.5f;    ///< how fast the swing dies away, per second
  float maxAngle = 80.0f;  ///< degrees either way; the chains stop it there
  float angle = 0.0f;      ///< internal: degrees from hanging straight
  float swing = 0.0f;      ///< internal: degrees a second

  void created() override;
  void tick() override;
  void Damage(float amount);
  /// Hangs the plate straight and still.
  void putBack();

 private:
  void place();

  glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace gunsim
