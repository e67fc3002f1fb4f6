/*
 * Turns the object plans of a scene or template into detached objects in two passes. make()
 * recurses through a plan, building the template it starts from first, then laying the plan's own
 * settings, components and children on top, and queues each planned component in pending_.
 * setFields() then reads the queued JSON, each entry resolving paths through the Scope of the file
 * that wrote it. The queue points into the plans and file names, so those must outlive the
 * builder.
 */
#include "platform/level/tree_builder.h"

#include <cctype>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/level/asset_store.h"
#include "platform/level/component_type.h"
#include "platform/level/level_pointer.h"
#include "platform/level/level_template.h"

namespace gunsim {

namespace {

LevelError refusal(const std::string& file, std::string_view pointer, std::string_view reason) {
  return LevelError(file + ": " + atPointer(pointer, reason));
}

// A list codec says "[2]: why"; those indices belong in the pointer.
LevelError fieldRefusal(const std::string& file, std::string pointer, std::string_view reason) {
  // Each turn moves one index into the pointer: "[2]: [0]: bad" adds "2" and leaves "[0]: bad",
  // then adds "0" and leaves "bad". An empty or non-digit bracket ends the loop and stays in the
  // message.
  while (reason.size() > 3 && reason.front() == '[') {
    const auto close = reason.find("]: ");
    if (close == std::string_view::npos || close == 1) break;
    const std::string_view index = reason.substr(1, close - 1);
    bool digits = true;
    for (char c : index) digits = digits && std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (!digits) break;
    pointer = pointerTo(pointer, index);
    reason.remove_prefix(close + 3);
  }
  return refusal(file, pointer, reason);
}

}  // namespace

void applySettings(const ObjectPlan& plan, Object& o) {
  if (plan.name) o.setName(*plan.name);
  if (plan.tag) o.setTag(*plan.tag);
  if (plan.active) o.setActive(*plan.active);
  if (plan.layer) o.setLayer(*plan.layer);
  if (plan.position) o.setLocalPosition(*plan.position);
  if (plan.rotation) o.setLocalRotation(*plan.rotation);
  if (plan.scale) o.setLocalScale(*plan.scale);
}

/// How paths in one file resolve: from a scene's top-level names, or from a
/// template's root.
class TreeBuilder::Scope final : public LoadContext {
 public:
  Scope(TreeBuilder& builder, const LevelTemplate* owner) : builder_(builder), owner_(owner) {}

  std::vector<Object*> tops;
  Object* root = nullptr;

  Object& object(std::string_view path) const override {
    Object* found = nullptr;
    if (root != nullptr) {
      if (!path.empty()) found = root->find(path);
    } else {
      // The first part of the path picks a top-level object and the rest is looked up below it:
      // "Gun/Barrel" finds the top "Gun", then "Barrel" under it. Without a '/' the top itself is
      // meant.
      const auto slash = path.find('/');
      const std::string_view first = path.substr(0, slash);
      for (Object* top : tops) {
        if (top->name() == first) found = top;
      }
      if (found != nullptr && slash != std::string_view::npos)
        found = found->find(path.substr(slash + 1));
    }
    if (found == nullptr) {
      throw LevelError("no object '" + std::string(path) + "' in this " +
                       (root != nullptr ? "template (\".\" is its root)" : "scene"));
    }
    return *found;
  }
  const Template& templ(std::string_view name) const override {
    const Template& found = builder_.store_.templ(name);
    // Only a template's scope records a spawn. loading_ still holds the pointer of the field
    // setFields() is reading, which places the spawn in the template's file.
    if (owner_ != nullptr) builder_.spawns_.push_back({owner_, &found, builder_.loading_});
    return found;
  }
  const AnimClip& clip(std::string_view name) const override { return builder_.store_.clip(name); }
  const Sound& sound(std::string_view name) const override { return builder_.store_.sound(name); }

 private:
  TreeBuilder& builder_;
  const LevelTemplate* owner_;  // null in a scene
};

TreeBuilder::TreeBuilder(World& world, const AssetStore& store) : world_(world), store_(store) {}

TreeBuilder::~TreeBuilder() = default;

std::vector<std::unique_ptr<Object>> TreeBuilder::scene(const LevelFile& file) {
  Scope& scope = *scopes_.emplace_back(std::make_unique<Scope>(*this, nullptr));
  std::vector<std::unique_ptr<Object>> tops;
  for (const ObjectPlan& plan : file.objects) {
    auto made = make(plan, file.file, scope);
    for (Object* top : scope.tops) {
      if (top->name() == made->name()) {
        throw refusal(file.file, plan.pointer,
                      "two objects at the top of the scene are named '" + made->name() + "'");
      }
    }
    scope.tops.push_back(made.get());
    tops.push_back(std::move(made));
  }
  // Waits until every top is in the scope, so a field of the first object can name the last one.
  setFields();
  return tops;
}

std::unique_ptr<Object> TreeBuilder::templ(const LevelTemplate& source) {
  Scope& scope = *scopes_.emplace_back(std::make_unique<Scope>(*this, &source));
  auto root = make(source.root(), source.file(), scope);
  scope.root = root.get();
  setFields();
  return root;
}

std::unique_ptr<Object> TreeBuilder::make(const ObjectPlan& plan, const std::string& file,
                                          const Scope& scope) {
  std::unique_ptr<Object> o;
  if (plan.base != nullptr) {
    // The template's own parts resolve their references within its tree.
    Scope& inner = *scopes_.emplace_back(std::make_unique<Scope>(*this, plan.base));
    // The whole base tree is built before this plan changes anything. Its scope gets the root only
    // afterwards, which is in time because no field is read before setFields().
    o = make(plan.base->root(), plan.base->file(), inner);
    inner.root = o.get();
  } else {
    // A plan without a base must carry a name: the optional is read unchecked.
    o = world_.make(*plan.name);
  }
  applySettings(plan, *o);

  for (const ComponentPlan& c : plan.components) {
    // The inner call has already queued the base's components, so they come before the plan's own.
    pending_.push_back({&o->add(*c.type), &c, &scope, &file});
  }
  for (const ObjectPlan& childPlan : plan.children) {
    auto child = make(childPlan, file, scope);
    // Checked after the child's settings are applied, so its final name counts, and against
    // children that came from the template too.
    if (o->child(child->name()) != nullptr) {
      throw refusal(file, childPlan.pointer,
                    "two children of '" + o->name() + "' are named '" + child->name() + "'");
    }
    o->addChild(std::move(child));
  }
  return o;
}

void TreeBuilder::setFields() {
  for (const Pending& p : pending_) {
    for (const auto& [field, value] : p.plan->fields) {
      loading_ = pointerTo(pointerTo(p.plan->pointer, "fields"), field->name);
      try {
        field->load(*p.component, value, *p.scope);
      } catch (const LevelError& e) {
        throw fieldRefusal(*p.file, loading_, e.what());
      } catch (const Json::exception& e) {
        throw fieldRefusal(*p.file, loading_, e.what());
      }
    }
  }
}

void TreeBuilder::check() const {
  // Only meaningful once the fields are set, as a component is judged by its loaded values.
  for (const Pending& p : pending_) {
    const std::string why = p.component->check();
    if (!why.empty()) throw refusal(*p.file, p.plan->pointer, why);
  }
}

}  // namespace gunsim
