#pragma once

#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class Object;
class Text;
template <class T>
class Describe;

/// A yard target that takes "Damage": it rocks back from each hit and eases
/// upright again, and its readout shows the last hit and the total taken.
class TrainingDummy final : public Component {
 public:
  static constexpr const char* kKind = "TrainingDummy";
  static void describe(Describe<TrainingDummy>& d);

  std::string label;      ///< its name on the readout; the object's name when empty
  float wobble = 18.0f;   ///< degrees it rocks back from a hit
  float settle = 4.0f;    ///< share of the lean it loses per second
  Ref<Object> part;       ///< the part that rocks; may be none (the dummy itself)
  Ref<Text> readout;      ///< shows the damage; may be none
  std::int32_t hits = 0;  ///< internal
  float taken = 0.0f;     ///< internal: damage summed
  float lean = 0.0f;      ///< internal: degrees

  void created() override;
  void tick() override;

  void Damage(float amount);

 private:
  [[nodiscard]] Object& rocking() const;
  glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace gunsim
