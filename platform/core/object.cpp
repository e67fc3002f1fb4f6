#include "platform/core/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/level/component_type.h"

namespace gunsim {

Object::Object(World& world, std::string name)
    : world_(&world), id_(++world.objectIds_), name_(std::move(name)) {}

Object::~Object() {
  if (lifeline_ != nullptr) lifeline_->alive = false;
}

std::shared_ptr<const Object::Lifeline> Object::lifeline() {
  if (lifeline_ == nullptr) lifeline_ = std::make_shared<Lifeline>(Lifeline{!destroyed_});
  return lifeline_;
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (attached_ && !destroyed_) world_->activeChanged(*this);
}

Object& Object::addChild(std::unique_ptr<Object> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  Object& added = *children_.back();
  if (attached_) world_->adopt(added, *this);
  return added;
}

Object* Object::child(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name && !c->destroyed_) return c.get();
  }
  return nullptr;
}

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

glm::mat4 Object::worldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ == nullptr ? local : parent_->worldMatrix() * local;
}

glm::vec3 Object::position() const {
  return glm::vec3(worldMatrix()[3]);
}

glm::quat Object::rotation() const {
  return parent_ == nullptr ? localRotation_ : parent_->rotation() * localRotation_;
}

void Object::setPosition(const glm::vec3& world) {
  setLocalPosition(parent_ == nullptr
                       ? world
                       : glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(world, 1)));
}

void Object::setRotation(const glm::quat& world) {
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
    if (c->kind() == kind) return c.get();
  }
  return nullptr;
}

}  // namespace gunsim
