#include "platform/level/level_template.h"

#include "platform/core/object.h"
#include "platform/level/tree_builder.h"

namespace gunsim {

LevelTemplate::LevelTemplate(std::string name, LevelFile layout, const AssetStore& store)
    : name_(std::move(name)), layout_(std::move(layout)), store_(store) {}

glm::vec3 LevelTemplate::position() const {
  if (root().position) return *root().position;
  return root().base != nullptr ? root().base->position() : glm::vec3(0.0f);
}

glm::quat LevelTemplate::rotation() const {
  if (root().rotation) return *root().rotation;
  return root().base != nullptr ? root().base->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

std::unique_ptr<Object> LevelTemplate::build(World& world) const {
  TreeBuilder builder(world, store_);
  return builder.templ(*this);
}

}  // namespace gunsim
