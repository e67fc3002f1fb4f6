#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/template.h"
#include "platform/level/component_type.h"
#include "platform/level/object_plan.h"

namespace gunsim {

class AssetStore;
class TreeBuilder;

/// A template read from a level file. Each build makes a fresh tree with
/// fresh components, its references pointing into that tree. Once prepared
/// from a first build, a build copies the field values that build read
/// rather than reading the level data again.
class LevelTemplate final : public Template {
 public:
  LevelTemplate(std::string name, LevelFile layout, const AssetStore& store);

  [[nodiscard]] const std::string& name() const override { return name_; }
  /// The root's stored placement, or that of the template it starts from.
  [[nodiscard]] glm::vec3 position() const override;
  [[nodiscard]] glm::quat rotation() const override;
  [[nodiscard]] std::unique_ptr<Object> build(World& world) const override;

  /// Keeps the field values of `built`, this template's tree as `builder`
  /// built it: later builds make the same objects and components in the same
  /// order and give them these values, references moved into the new tree.
  void prepare(const Object& built, const TreeBuilder& builder);

  [[nodiscard]] const ObjectPlan& root() const { return layout_.objects.front(); }
  [[nodiscard]] const std::string& file() const { return layout_.file; }
  /// The layout, for the loader to link templates to each other.
  [[nodiscard]] LevelFile& layout() { return layout_; }

 private:
  /// One field value of one component: the component's object by its place
  /// in the order objects are made, and its place on that object.
  struct KeptField {
    std::size_t object;
    std::size_t component;
    KeptValue value;
  };

  std::unique_ptr<Object> copy(const ObjectPlan& plan, World& world, TreeObjects& made) const;

  std::string name_;
  LevelFile layout_;
  const AssetStore& store_;
  bool prepared_ = false;
  std::vector<KeptField> kept_;
  std::size_t objects_ = 0;  // in one build
};

}  // namespace gunsim
