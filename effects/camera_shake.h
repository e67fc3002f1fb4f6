#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

template <class T>
class Describe;

/// On an effect: shakes the main camera for `duration` seconds from the
/// effect's first frame, by at most `amplitude` units, dying away; the nearer
/// the effect, the harder, down to nothing at `reach` units. The camera is
/// moved by an offset that the shake takes back, so shakes that overlap add up
/// and leave the camera exactly where it was.
class CameraShake final : public Component {
 public:
  static constexpr const char* kKind = "CameraShake";
  static void describe(Describe<CameraShake>& d);

  float amplitude = 0.03f;  ///< units, at the effect's own place
  float duration = 0.35f;   ///< seconds
  float reach = 40.0f;      ///< units from the camera beyond which nothing shakes

  void started() override;
  void tick() override;
  void deactivated() override;

 private:
  void shift(const glm::vec3& offset);

  Ref<Object> camera_;
  glm::vec3 offset_{0.0f};
  float strength_ = 0.0f;
  double startedAt_ = 0.0;
};

}  // namespace gunsim
