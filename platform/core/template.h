#pragma once

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gunsim {

class Object;
class World;

/// A stored object that the game clones into the scene. It keeps the position
/// and rotation it was laid out with; `build` makes a fresh, detached copy.
class Template {
 public:
  virtual ~Template() = default;

  [[nodiscard]] virtual const std::string& name() const = 0;
  [[nodiscard]] virtual glm::vec3 position() const = 0;
  [[nodiscard]] virtual glm::quat rotation() const = 0;
  /// A new object tree with its components and fields set; no step has run.
  [[nodiscard]] virtual std::unique_ptr<Object> build(World& world) const = 0;
};

}  // namespace gunsim
