#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/level/object_plan.h"

namespace gunsim {

class AssetStore;
class Component;
class Object;
class LevelTemplate;
class World;

/// Builds detached objects from level-file layouts in two passes: every
/// object and component first, then every field, so that references may point
/// forward. A template's references resolve within its own tree, wherever it
/// is built. Errors are LevelError "<file>: <JSON pointer>: <reason>".
class TreeBuilder {
 public:
  TreeBuilder(World& world, const AssetStore& store);
  ~TreeBuilder();
  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;

  /// A scene's top-level objects; paths in it start at their names.
  [[nodiscard]] std::vector<std::unique_ptr<Object>> scene(const LevelFile& file);
  /// A template's tree; paths in it start at "." (the root).
  [[nodiscard]] std::unique_ptr<Object> templ(const LevelTemplate& source);
  /// Runs `check()` on every component built so far; refuses the first that fails.
  void check() const;

 private:
  class Scope;
  struct Pending {
    Component* component;
    const ComponentPlan* plan;
    const Scope* scope;
    const std::string* file;
  };

  std::unique_ptr<Object> make(const ObjectPlan& plan, const std::string& file, const Scope& scope);
  void setFields() const;

  World& world_;
  const AssetStore& store_;
  std::deque<Scope> scopes_;  // stable addresses: pending fields point at them
  std::vector<Pending> pending_;
};

}  // namespace gunsim
