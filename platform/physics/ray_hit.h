#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/level/codec.h"

namespace gunsim {

class Collider;
class Object;

/// What a ray cast struck. The collider and object pointers hold for the frame
/// of the cast only (a struck casing may be gone by the next); the path, tag,
/// point and distance are copies that stay good. All zero and null: no hit.
struct RayHit {
  Collider* collider = nullptr;
  Object* object = nullptr;  ///< the collider's object
  std::string tag;           ///< the collider's object's tag
  glm::vec3 point{0.0f};     ///< where the ray met the collider, world units
  float distance = 0.0f;     ///< from the ray's origin to `point`, units
  std::string objectPath;    ///< the collider's object's path at the cast, "" for no hit
  glm::vec3 normal{0.0f};    ///< the struck face's outward unit normal, world axes
};

/// A ray hit in the state dump: the struck collider's object path (or null) and
/// the point. Hits come from ray casts, never from level data.
template <>
struct Codec<RayHit> {
  static RayHit read(const Json&, const LoadContext&) {
    throw LevelError("a ray hit comes from a ray cast, not from level data");
  }
  static Json write(const RayHit& hit) {
    return Json{{"collider", hit.collider == nullptr ? Json(nullptr) : Json(hit.objectPath)},
                {"point", Codec<glm::vec3>::write(hit.point)}};
  }
};

}  // namespace gunsim
