#include "flow/swinging_plate.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/physics/physics.h"

namespace gunsim {

void SwingingPlate::describe(Describe<SwingingPlate>& d) {
  d.field("length", &SwingingPlate::length)
      .field("push", &SwingingPlate::push)
      .field("damping", &SwingingPlate::damping)
      .field("maxAngle", &SwingingPlate::maxAngle)
      .internal("angle", &SwingingPlate::angle)
      .internal("swing", &SwingingPlate::swing)
      .operation("Damage", &SwingingPlate::Damage)
      .operation("putBack", &SwingingPlate::putBack);
}

void SwingingPlate::created() {
  rest_ = object().localRotation();
}

void SwingingPlate::tick() {
  if (angle == 0.0f && swing == 0.0f) return;
  const float dt = world().deltaTime();
  // A pendulum: gravity pulls it back towards hanging straight.
  const float pull = -(Physics::kGravity / std::max(length, 0.01f)) * std::sin(glm::radians(angle));
  swing += (glm::degrees(pull) - damping * swing) * dt;
  angle += swing * dt;
  if (std::abs(angle) >= maxAngle) {
    angle = std::clamp(angle, -maxAngle, maxAngle);
    swing = 0.0f;
  }
  // Settled: it rests until the next hit.
  if (std::abs(angle) < 0.05f && std::abs(swing) < 0.5f) {
    angle = 0.0f;
    swing = 0.0f;
  }
  place();
}

void SwingingPlate::Damage(float amount) {
  swing += push * amount;
  if (angle == 0.0f) angle = 1e-3f;  // so that the next tick moves it
}

void SwingingPlate::putBack() {
  angle = 0.0f;
  swing = 0.0f;
  place();
}

void SwingingPlate::place() {
  // Backwards (away from the shooter) is a turn about local x by minus the angle.
  object().setLocalRotation(rest_ *
                            glm::angleAxis(-glm::radians(angle), glm::vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace gunsim
