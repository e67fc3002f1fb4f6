#include "firearms/touch_ray.h"

#include "platform/core/world.h"

namespace gunsim {

std::optional<RayHit> TouchRay::cast(World& world, glm::vec2 pixel, float reach) {
  const Camera* camera = world.mainCamera();
  if (camera == nullptr) return std::nullopt;
  const Object& eye = camera->object();
  const glm::vec2 screen = world.screenSize();
  // Object ids are never reused, so a camera made at a freed one's address is
  // not mistaken for it.
  if (!made_ || eye.id() != cameraId_ || eye.transformVersion() != cameraVersion_ ||
      camera->fieldOfView != fieldOfView_ || camera->nearClip != nearClip_ ||
      camera->farClip != farClip_ || pixel != pixel_ || screen != screen_) {
    ray_ = camera->screenRay(pixel, screen);
    // Read after the ray, which brought the camera's place up to date.
    cameraId_ = eye.id();
    cameraVersion_ = eye.transformVersion();
    fieldOfView_ = camera->fieldOfView;
    nearClip_ = camera->nearClip;
    farClip_ = camera->farClip;
    pixel_ = pixel;
    screen_ = screen;
    made_ = true;
  }
  return world.physics().raycast(ray_, reach);
}

}  // namespace gunsim
