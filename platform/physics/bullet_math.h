#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gunsim {

// Bullet and GLM keep the same numbers in different types; these only move them.

inline btVector3 toBullet(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

inline btQuaternion toBullet(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

inline btTransform toBullet(const glm::quat& rotation, const glm::vec3& position) {
  return btTransform(toBullet(rotation), toBullet(position));
}

}  // namespace gunsim
