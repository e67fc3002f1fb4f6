#include "platform/render/light_rig.h"

#include <glm/geometric.hpp>

namespace gunsim {

LightRig LightRig::facing(const glm::quat& cameraRotation) {
  // Directions in the camera's frame: x right, y up, z toward the viewer.
  const auto turn = [&](glm::vec3 d) { return glm::normalize(cameraRotation * glm::normalize(d)); };
  LightRig rig;
  rig.keyToward = turn({-0.55f, 0.8f, 0.45f});
  rig.keyColor = glm::vec3(1.0f, 0.95f, 0.88f) * 3.2f;
  rig.fillToward = turn({0.8f, 0.15f, 0.45f});
  rig.fillColor = glm::vec3(0.55f, 0.65f, 0.85f) * 0.8f;
  rig.rimToward = turn({0.3f, 0.5f, -0.8f});
  rig.rimColor = glm::vec3(0.9f, 0.95f, 1.0f) * 1.6f;
  rig.sky = glm::vec3(0.32f, 0.36f, 0.44f);
  rig.ground = glm::vec3(0.12f, 0.11f, 0.10f);
  return rig;
}

}  // namespace gunsim
