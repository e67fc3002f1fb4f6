/*
 * Keeps a tree of objects whose world transforms and shared paths are made when read and then
 * cached. Setters push staleness down to the children, and reads pull fresh values through the
 * parents. The World is told of new children, new components and flag changes only by an object
 * already attached to it.
 */
#include "platform/core/object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/level/component_type.h"

namespace gunsim {

Object::Object(World& world, std::string name)
    : world_(&world), id_(++world.objectIds_), name_(std::move(name)) {}

Object::~Object() {
  // Refs share the lifeline and can outlast the object, so this flag is what makes them read as
  // none.
  if (lifeline_ != nullptr) lifeline_->alive = false;
}

std::shared_ptr<const Object::Lifeline> Object::lifeline() {
  // One first asked for after destruction starts out dead, so a late Ref reads as none too.
  if (lifeline_ == nullptr) lifeline_ = std::make_shared<Lifeline>(Lifeline{!destroyed_});
  return lifeline_;
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (attached_ && !destroyed_) world_->activeChanged(*this);
}

void Object::setName(std::string name) {
  name_ = std::move(name);
  renamed();
}

void Object::renamed() {
  if (sharedPath_ == nullptr) return;  // nor has any descendant's path been made since
  sharedPath_.reset();
  for (auto& c : children_) c->renamed();
}

Object& Object::addChild(std::unique_ptr<Object> child) {
  // The child's cached world transform and path were made without this parent, so both are dropped
  // before the World sees the child.
  child->parent_ = this;
  child->moved();
  child->renamed();
  children_.push_back(std::move(child));
  Object& added = *children_.back();
  if (attached_) world_->adopt(added, *this);
  return added;
}

Object* Object::child(std::string_view name) const {
  for (const auto& c : children_) {
    // A destroyed child can still be in the list until its memory goes, so the search passes over
    // it to a live one of the same name.
    if (c->name_ == name && !c->destroyed_) return c.get();
  }
  return nullptr;
}

// An empty path gives this object, and a "." part stays where it is: "./arm/hand" goes to the
// child arm, then to its child hand.
Object* Object::find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at != nullptr) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (part != ".") at = at->child(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

std::string Object::path() const {
  return parent_ == nullptr ? name_ : parent_->path() + "/" + name_;
}

Object& Object::root() {
  Object* at = this;
  while (at->parent_ != nullptr) at = at->parent_;
  return *at;
}

std::shared_ptr<const std::string> Object::sharedPath() const {
  // Made from the parent's, so that a made path's ancestors have theirs.
  if (sharedPath_ == nullptr) {
    sharedPath_ = std::make_shared<const std::string>(
        parent_ == nullptr ? name_ : *parent_->sharedPath() + "/" + name_);
  }
  return sharedPath_;
}

void Object::setLocalPosition(const glm::vec3& position) {
  if (position == localPosition_) return;
  localPosition_ = position;
  localStale_ = true;
  moved();
}

void Object::setLocalRotation(const glm::quat& rotation) {
  if (rotation == localRotation_) return;
  localRotation_ = rotation;
  localStale_ = true;
  moved();
}

void Object::setLocalScale(const glm::vec3& scale) {
  if (scale == localScale_) return;
  localScale_ = scale;
  localStale_ = true;
  moved();
}

void Object::moved() {
  ++world_->transformChanges_;
  // An object stale in both has its subtree so too: nobody has read it since.
  if (stale_ && rotationStale_) return;
  stale_ = true;
  rotationStale_ = true;
  // Two moves with no read of the matrix or rotation between them raise this once.
  ++transformVersion_;
  if (moveList_ != nullptr && listedInRound_ != moveList_->round_) {
    listedInRound_ = moveList_->round_;
    moveList_->slots_.push_back(moveSlot_);
  }
  for (auto& c : children_) c->moved();
}

void Object::listMovesOn(MoveList* list, std::uint32_t slot) {
  moveList_ = list;
  moveSlot_ = slot;
  // Rounds start at 1, so 0 matches none and the next move that gets past the stale check is
  // listed.
  listedInRound_ = 0;
}

void Object::refresh() const {
  if (localStale_) {
    // Translation, rotation and scale written straight in, rather than three
    // matrices multiplied together.
    const glm::mat3 turn = glm::mat3_cast(localRotation_);
    localMatrix_ = glm::mat4(
        glm::vec4(turn[0] * localScale_.x, 0.0f), glm::vec4(turn[1] * localScale_.y, 0.0f),
        glm::vec4(turn[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
    localStale_ = false;
  }
  // Reading the parent's matrix freshens it first, so no matrix is fresh under a stale one;
  // moved() relies on that when it stops early.
  worldMatrix_ = parent_ == nullptr ? localMatrix_ : parent_->worldMatrix() * localMatrix_;
  stale_ = false;
}

const glm::quat& Object::rotation() const {
  if (rotationStale_) {
    worldRotation_ = parent_ == nullptr ? localRotation_ : parent_->rotation() * localRotation_;
    rotationStale_ = false;
  }
  return worldRotation_;
}

void Object::setPosition(const glm::vec3& world) {
  // The parent's matrix must have an inverse, so no scale from the parent up may be 0. Under a
  // top-level parent at (10, 0, 0) with scale 2 and no turn, world (14, 0, 0) becomes local (2, 0,
  // 0).
  setLocalPosition(parent_ == nullptr
                       ? world
                       : glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1)));
}

void Object::setRotation(const glm::quat& world) {
  // rotation() is parent times local, so the parent's inverse has to go on the left.
  setLocalRotation(parent_ == nullptr ? world : glm::inverse(parent_->rotation()) * world);
}

Component& Object::add(const ComponentType& type) {
  auto made = type.make();
  made->object_ = this;
  made->type_ = &type;
  components_.push_back(std::move(made));
  Component& c = *components_.back();
  if (attached_) world_->componentAdded(c);
  return c;
}

Component* Object::get(std::string_view kind) const {
  for (const auto& c : components_) {
    // Compares the kind itself, whereas get<T>() also accepts a class derived from T.
    if (c->kind() == kind) return c.get();
  }
  return nullptr;
}

}  // namespace gunsim
