#pragma once

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gunsim {

/// a + (b − a)·t with t clamped to 0..1.
inline float easeToward(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

/// Moves `from` toward `to` by at most `maxStep` units: a target no farther
/// than that is reached.
inline glm::vec3 moveToward(const glm::vec3& from, const glm::vec3& to, float maxStep) {
  const glm::vec3 gap = to - from;
  const float distance = glm::length(gap);
  if (distance <= maxStep || distance == 0.0f) return to;
  return from + gap / distance * maxStep;
}

/// The normalised linear interpolation from `a` to `b` the short way round,
/// t clamped to 0..1.
inline glm::quat nlerpToward(const glm::quat& a, glm::quat b, float t) {
  if (glm::dot(a, b) < 0.0f) b = -b;
  const float s = std::clamp(t, 0.0f, 1.0f);
  return glm::normalize(a * (1.0f - s) + b * s);
}

}  // namespace gunsim
