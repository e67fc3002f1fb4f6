#pragma once

#include <memory>
#include <string>

#include "platform/core/template.h"
#include "platform/level/object_plan.h"

namespace gunsim {

class AssetStore;

/// A template read from a level file. Each build makes a fresh tree with
/// fresh components, its references pointing into that tree.
class LevelTemplate final : public Template {
 public:
  LevelTemplate(std::string name, LevelFile layout, const AssetStore& store);

  [[nodiscard]] const std::string& name() const override { return name_; }
  /// The root's stored placement, or that of the template it starts from.
  [[nodiscard]] glm::vec3 position() const override;
  [[nodiscard]] glm::quat rotation() const override;
  [[nodiscard]] std::unique_ptr<Object> build(World& world) const override;

  [[nodiscard]] const ObjectPlan& root() const { return layout_.objects.front(); }
  [[nodiscard]] const std::string& file() const { return layout_.file; }
  /// The layout, for the loader to link templates to each other.
  [[nodiscard]] LevelFile& layout() { return layout_; }

 private:
  std::string name_;
  LevelFile layout_;
  const AssetStore& store_;
};

}  // namespace gunsim
