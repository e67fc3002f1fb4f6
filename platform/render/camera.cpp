/*
 * Builds view and projection matrices from the camera's fields and its object's pose, and uses
 * them to go between logical pixels and world space. screenRay() and project() undo each other
 * only when given the same screen size.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void Camera::describe(Describe<Camera>& d) {
  d.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("main", &Camera::main)
      .field("background", &Camera::background)
      .field("depth", &Camera::depth)
      .field("clearDepthOnly", &Camera::clearDepthOnly)
      .field("drawsOnly", &Camera::drawsOnly);
}

void Camera::activated() {
  world().cameraActive(*this, true);
}

void Camera::deactivated() {
  world().cameraActive(*this, false);
}

glm::mat4 Camera::view() const {
  const Object& o = object();
  // Position and rotation alone go in, so the object's scale never reaches the view.
  return glm::inverse(glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation()));
}

glm::mat4 Camera::projection(glm::vec2 screen) const {
  return glm::perspective(glm::radians(fieldOfView), screen.x / screen.y, nearClip, farClip);
}

Ray Camera::screenRay(glm::vec2 pixel, glm::vec2 screen) const {
  // Pixel y runs down and clip y runs up, hence the flip: on 800 by 600, (0, 0) becomes (-1, 1).
  const glm::vec2 ndc{2.0f * pixel.x / screen.x - 1.0f, 1.0f - 2.0f * pixel.y / screen.y};
  const glm::mat4 inv = glm::inverse(projection(screen) * view());
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
  // Unprojected points must be divided by w before they can be subtracted.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  const glm::vec3 origin = object().position();
  return {origin, glm::normalize(glm::vec3(farPoint) - glm::vec3(nearPoint))};
}

glm::vec2 Camera::project(const glm::vec3& point, glm::vec2 screen) const {
  glm::vec4 clip = projection(screen) * view() * glm::vec4(point, 1.0f);
  // Meaningful only in front of the camera: behind it w is negative and mirrors the point.
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x + 1.0f) * 0.5f * screen.x, (1.0f - ndc.y) * 0.5f * screen.y};
}

}  // namespace gunsim
