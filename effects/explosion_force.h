#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class AudioSource;
struct Sound;
template <class T>
class Describe;

/// On an explosion: before its first frame it takes the rotation `myrotation`,
/// plays one of its sounds (never the one in slot 0, which then takes the
/// one just played), pushes every rigid body whose collider is within
/// `radius` and sends "Damage" with `damage` to each such collider's object
/// and its ancestors, once per collider; `waitTime` seconds later it is gone.
///
/// With a single sound it plays that one; with none it is silent.
class explosionForce final : public Component {
 public:
  static constexpr const char* kKind = "explosionForce";
  static void describe(Describe<explosionForce>& d);

  /// Upward lift of the push: it points from the centre lowered this far.
  static constexpr float kUpwardsModifier = 3.0f;

  float radius = 5.0f;                      ///< units, of the sphere searched and of the push
  float power = 200.0f;                     ///< strength of the push at the centre
  float waitTime = 5.0f;                    ///< seconds until the explosion's object is removed
  float damage = 150.0f;                    ///< sent with each "Damage"
  Ref<AudioSource> myaudio;                 ///< internal: its own object's source
  std::vector<const Sound*> explodeSounds;  ///< slot 0 is never drawn
  glm::vec3 myrotation{0.0f};               ///< Euler angles, degrees

  void started() override;
  /// Sounds to play need a source on the explosion's object, and no empty slot.
  [[nodiscard]] std::string check() const override;

 private:
  void playSound();
  void blast();
};

}  // namespace gunsim
