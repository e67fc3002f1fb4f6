#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/level/object_plan.h"

namespace gunsim {

class AssetStore;
class Component;
class Object;
class LevelTemplate;
class Template;
class World;

/// A template named by a field of a template's tree: building that tree may
/// later build the named one (a casing, a projectile).
struct Spawn {
  const LevelTemplate* from;  ///< the template whose file holds the field
  const Template* to;
  std::string pointer;  ///< the field, in the file of `from`
};

/// Gives `o` what `plan` sets of its own: name, tag, activity, layer and
/// placement; what it leaves out stays as it was.
void applySettings(const ObjectPlan& plan, Object& o);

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
  /// Every template that fields of templates' trees named while they were set.
  [[nodiscard]] const std::vector<Spawn>& spawns() const { return spawns_; }
  /// Calls `visit(component, plan)` for each component built so far, in the
  /// order they were added, with the plan its fields were read from.
  template <class Visit>
  void forEachBuilt(Visit visit) const {
    for (const Pending& p : pending_) visit(*p.component, *p.plan);
  }

 private:
  class Scope;
  struct Pending {
    Component* component;
    const ComponentPlan* plan;
    const Scope* scope;
    const std::string* file;
  };

  std::unique_ptr<Object> make(const ObjectPlan& plan, const std::string& file, const Scope& scope);
  void setFields();

  World& world_;
  const AssetStore& store_;
  std::vector<std::unique_ptr<Scope>> scopes_;  // stable addresses: pending fields point at them
  std::vector<Pending> pending_;
  std::vector<Spawn> spawns_;
  std::string loading_;  // the pointer of the field being set
};

}  // namespace gunsim
