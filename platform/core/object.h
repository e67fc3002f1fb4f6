#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace gunsim {

class Component;
class ComponentType;
class World;

/// A scene object: name, tag, own active flag, parent and children, a local
/// transform and its components. It is active in the scene when its own flag
/// and every ancestor's flag are set. Objects are made by `World::make` and
/// enter the running game through `World::spawn`, a clone or a scene load.
class Object {
 public:
  /// Layer of colliders that ray casts pass through.
  static constexpr int kIgnoreRaycastLayer = 2;

  Object(World& world, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] World& world() const { return *world_; }
  [[nodiscard]] std::uint64_t id() const { return id_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInScene() const { return activeInScene_; }
  /// Shows or hides the object; components below it get `activated` or
  /// `deactivated` (and lose their sequences) as their state in the scene flips.
  void setActive(bool active);

  [[nodiscard]] bool destroyed() const { return destroyed_; }

  /// Shared with every `Ref` to this object; `alive` turns false when the
  /// object is destroyed, while the memory may still be about.
  struct Lifeline {
    bool alive = true;
  };
  /// This object's lifeline, made on first use.
  [[nodiscard]] std::shared_ptr<const Lifeline> lifeline();
  /// Whether this object survives scene loads (set on its top-level object).
  [[nodiscard]] bool survivesLoads() const { return survivesLoads_; }

  [[nodiscard]] Object* parent() const { return parent_; }
  [[nodiscard]] const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  /// Adds a child; in the game already, its components get their steps.
  Object& addChild(std::unique_ptr<Object> child);
  /// The direct child named `name`, or null.
  [[nodiscard]] Object* child(std::string_view name) const;
  /// The object at `path` below this one (names joined by '/'), or null.
  [[nodiscard]] Object* find(std::string_view path) const;
  /// Names from the top of the scene joined by '/'.
  [[nodiscard]] std::string path() const;
  /// The top-level object above this one (itself at the top).
  [[nodiscard]] Object& root();

  /// The transform relative to the parent. Everything that moves an object
  /// (animation, physics, level loading, game code) goes through the setters.
  [[nodiscard]] const glm::vec3& localPosition() const { return localPosition_; }
  [[nodiscard]] const glm::quat& localRotation() const { return localRotation_; }
  [[nodiscard]] const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& position) { localPosition_ = position; }
  void setLocalRotation(const glm::quat& rotation) { localRotation_ = rotation; }
  void setLocalScale(const glm::vec3& scale) { localScale_ = scale; }

  /// World-space transform, composed through the parents.
  [[nodiscard]] glm::mat4 worldMatrix() const;
  [[nodiscard]] glm::vec3 position() const;
  [[nodiscard]] glm::quat rotation() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);

  /// Adds a component of class T (made known to the World's kinds on first use).
  template <class T>
  T& add();
  /// Adds a component of the given type (the level loader's route).
  Component& add(const ComponentType& type);

  /// The first component of kind T on this object itself, or null.
  template <class T>
  [[nodiscard]] T* get() const;
  [[nodiscard]] Component* get(std::string_view kind) const;
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
    return components_;
  }

 private:
  friend class World;

  World* world_;
  std::uint64_t id_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  bool activeSelf_ = true;
  bool activeInScene_ = false;
  bool attached_ = false;
  bool destroyed_ = false;
  bool survivesLoads_ = false;
  std::shared_ptr<Lifeline> lifeline_;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace gunsim

#include "platform/core/world.h"

namespace gunsim {

template <class T>
T& Object::add() {
  return static_cast<T&>(add(world_->kinds().of<T>()));
}

template <class T>
T* Object::get() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

}  // namespace gunsim
