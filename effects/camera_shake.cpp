/*
 * Moves the main camera by two sine waves whose strength started() fixes once from the distance to
 * the effect. Each tick() fades that strength linearly and hands the new offset to shift(), and
 * both the end of the time and deactivation shift back to zero before letting go of the camera.
 */
#include "effects/camera_shake.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/render/camera.h"

namespace gunsim {

namespace {

// Two unrelated rates, so the camera wanders rather than swings on a line.
constexpr float kSideRate = 53.0f;
constexpr float kUpRate = 41.0f;

}  // namespace

void CameraShake::describe(Describe<CameraShake>& d) {
  d.field("amplitude", &CameraShake::amplitude)
      .field("duration", &CameraShake::duration)
      .field("reach", &CameraShake::reach);
}

void CameraShake::started() {
  Camera* main = world().mainCamera();
  if (main == nullptr || !(reach > 0.0f)) return;
  camera_ = &main->object();
  const float distance = glm::length(camera_->position() - object().position());
  // With the defaults, a camera 10 units away gets 0.03 * (1 - 10 / 40) = 0.0225; past `reach` the
  // clamp keeps the strength at zero instead of negative.
  strength_ = amplitude * std::max(0.0f, 1.0f - distance / reach);
  startedAt_ = world().time();
}

void CameraShake::tick() {
  if (camera_ == nullptr) return;
  const auto t = static_cast<float>(world().time() - startedAt_);
  // A zero duration ends here on the first tick, before the division below.
  if (!(t < duration)) {
    shift(glm::vec3(0.0f));
    camera_ = nullptr;
    return;
  }
  const float fade = strength_ * (1.0f - t / duration);
  shift({fade * std::sin(kSideRate * t), fade * std::sin(kUpRate * t + 1.0f), 0.0f});
}

void CameraShake::deactivated() {
  if (camera_ != nullptr) shift(glm::vec3(0.0f));
  camera_ = nullptr;
}

void CameraShake::shift(const glm::vec3& offset) {
  // Only the change since the last offset is added, so movement from elsewhere is kept.
  camera_->setLocalPosition(camera_->localPosition() + offset - offset_);
  offset_ = offset;
}

}  // namespace gunsim
