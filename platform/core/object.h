#pragma once

#include <cstdint>
#include <memory>
#include <span>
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
  void setName(std::string name);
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
  /// The same path, made once and shared until a name on it changes: a copy
  /// that outlives the object costs no allocation.
  [[nodiscard]] std::shared_ptr<const std::string> sharedPath() const;
  /// The top-level object above this one (itself at the top).
  [[nodiscard]] Object& root();

  /// The transform relative to the parent. Everything that moves an object
  /// (animation, physics, level loading, game code) goes through the setters,
  /// which mark it and its descendants for their world transforms to be made
  /// again when next read. Setting the value it has already changes nothing.
  [[nodiscard]] const glm::vec3& localPosition() const { return localPosition_; }
  [[nodiscard]] const glm::quat& localRotation() const { return localRotation_; }
  [[nodiscard]] const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& position);
  void setLocalRotation(const glm::quat& rotation);
  void setLocalScale(const glm::vec3& scale);

  /// World-space transform, composed through the parents once per change and
  /// kept until the object or an ancestor moves again.
  [[nodiscard]] const glm::mat4& worldMatrix() const {
    if (stale_) refresh();
    return worldMatrix_;
  }
  [[nodiscard]] glm::vec3 position() const { return glm::vec3(worldMatrix()[3]); }
  /// World-space rotation, composed apart from the matrix and only when asked:
  /// most parts are only drawn, and their rotations go unread.
  [[nodiscard]] const glm::quat& rotation() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  /// Grows whenever the world transform may have changed (the object's own
  /// setters, an ancestor's, or a new parent): what placed the object at one
  /// value need not look again until it differs.
  [[nodiscard]] std::uint64_t transformVersion() const { return transformVersion_; }

  /// The objects whose world transforms may have changed since the list was
  /// last taken, each by the slot it was given in `listMovesOn`: an object
  /// goes on it as its transformVersion grows, once until the list is taken
  /// again however often it moves. Its room is kept, so it is soon warm.
  class MoveList {
   public:
    [[nodiscard]] std::span<const std::uint32_t> slots() const { return slots_; }
    /// Empties the list: what moves from now on goes on it again.
    void take() {
      slots_.clear();
      ++round_;
    }

   private:
    friend class Object;
    std::vector<std::uint32_t> slots_;
    std::uint64_t round_ = 1;
  };
  /// Has this object's moves put `slot` on `list` from now on, in place of
  /// any list before (none when null). The list must outlive the telling.
  void listMovesOn(MoveList* list, std::uint32_t slot);
  /// The list told of this object's moves, if any, and its slot there.
  [[nodiscard]] const MoveList* moveList() const { return moveList_; }
  [[nodiscard]] std::uint32_t moveSlot() const { return moveSlot_; }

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

  void moved();
  void renamed();
  void refresh() const;

  // What a move, a frame's look at the drawn objects and a read of the world
  // matrix touch comes first, together, so that each takes few cache lines.
  World* world_;
  Object* parent_ = nullptr;
  std::uint64_t transformVersion_ = 0;
  MoveList* moveList_ = nullptr;
  std::uint64_t listedInRound_ = 0;  // the round of moveList_ that has it listed
  std::uint32_t moveSlot_ = 0;
  // The world transform as last made, matrix and rotation each stale until
  // read after a change. A stale object's descendants are stale too, so
  // marking stops at one stale in both. The local matrix is made again only
  // when the object's own transform changed, not when a parent moved.
  mutable bool stale_ = true;
  mutable bool rotationStale_ = true;
  mutable bool localStale_ = true;
  bool activeInScene_ = false;
  std::vector<std::unique_ptr<Object>> children_;
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::mat4 localMatrix_{1.0f};
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t id_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool attached_ = false;
  bool destroyed_ = false;
  bool survivesLoads_ = false;
  mutable std::shared_ptr<const std::string> sharedPath_;
  std::shared_ptr<Lifeline> lifeline_;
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

template <class Visit>
void World::visitTree(Object& object, Visit& visit) {
  visit(object);
  for (auto& child : object.children_) visitTree(*child, visit);
}

template <class Visit>
void World::visitActive(Object& object, Visit& visit) {
  if (!object.activeInScene_) return;
  visit(object);
  for (auto& child : object.children_) visitActive(*child, visit);
}

template <class Visit>
void World::forEachObject(Visit&& visit) const {
  for (const auto& o : scene_) visitTree(*o, visit);
  for (const auto& o : survivors_) visitTree(*o, visit);
}

template <class Visit>
void World::forEachActive(Visit&& visit) const {
  for (const auto& o : scene_) visitActive(*o, visit);
  for (const auto& o : survivors_) visitActive(*o, visit);
}

}  // namespace gunsim
