#include "platform/level/tree_builder.h"

#include <cctype>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/level/asset_store.h"
#include "platform/level/component_type.h"
#include "platform/level/level_pointer.h"
#include "platform/level/spec_template.h"

namespace gunsim {

namespace {

LevelError refusal(const std::string& file, std::string_view pointer, std::string_view reason) {
  return LevelError(file + ": " + atPointer(pointer, reason));
}

// A list codec says "[2]: why"; those indices belong in the pointer.
LevelError fieldRefusal(const std::string& file, std::string pointer, std::string_view reason) {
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

/// How paths in one file resolve: from a scene's top-level names, or from a
/// template's root.
class TreeBuilder::Scope final : public LoadContext {
 public:
  explicit Scope(const AssetStore& store) : store_(store) {}

  std::vector<Object*> tops;
  Object* root = nullptr;

  Object& object(std::string_view path) const override {
    Object* found = nullptr;
    if (root != nullptr) {
      if (!path.empty()) found = root->find(path);
    } else {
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
  const Template& templ(std::string_view name) const override { return store_.templ(name); }
  const AnimClip& clip(std::string_view name) const override { return store_.clip(name); }
  const Sound& sound(std::string_view name) const override { return store_.sound(name); }

 private:
  const AssetStore& store_;
};

TreeBuilder::TreeBuilder(World& world, const AssetStore& store) : world_(world), store_(store) {}

TreeBuilder::~TreeBuilder() = default;

std::vector<std::unique_ptr<Object>> TreeBuilder::scene(const LevelFile& file) {
  Scope& scope = scopes_.emplace_back(store_);
  std::vector<std::unique_ptr<Object>> tops;
  for (const ObjectSpec& spec : file.objects) {
    auto made = make(spec, file.file, scope);
    for (Object* top : scope.tops) {
      if (top->name() == made->name()) {
        throw refusal(file.file, spec.pointer,
                      "two objects at the top of the scene are named '" + made->name() + "'");
      }
    }
    scope.tops.push_back(made.get());
    tops.push_back(std::move(made));
  }
  setFields();
  return tops;
}

std::unique_ptr<Object> TreeBuilder::templ(const SpecTemplate& source) {
  Scope& scope = scopes_.emplace_back(store_);
  auto root = make(source.root(), source.file(), scope);
  scope.root = root.get();
  setFields();
  return root;
}

std::unique_ptr<Object> TreeBuilder::make(const ObjectSpec& spec, const std::string& file,
                                          const Scope& scope) {
  std::unique_ptr<Object> o;
  if (spec.base != nullptr) {
    // The template's own parts resolve their references within its tree.
    Scope& inner = scopes_.emplace_back(store_);
    o = make(spec.base->root(), spec.base->file(), inner);
    inner.root = o.get();
  } else {
    o = world_.make(*spec.name);
  }
  if (spec.name) o->setName(*spec.name);
  if (spec.tag) o->setTag(*spec.tag);
  if (spec.active) o->setActive(*spec.active);
  if (spec.layer) o->setLayer(*spec.layer);
  if (spec.position) o->localPosition = *spec.position;
  if (spec.rotation) o->localRotation = *spec.rotation;
  if (spec.scale) o->localScale = *spec.scale;

  for (const ComponentSpec& c : spec.components) {
    pending_.push_back({&o->add(*c.type), &c, &scope, &file});
  }
  for (const ObjectSpec& childSpec : spec.children) {
    auto child = make(childSpec, file, scope);
    if (o->child(child->name()) != nullptr) {
      throw refusal(file, childSpec.pointer,
                    "two children of '" + o->name() + "' are named '" + child->name() + "'");
    }
    o->addChild(std::move(child));
  }
  return o;
}

void TreeBuilder::setFields() const {
  for (const Pending& p : pending_) {
    for (const auto& [field, value] : p.spec->fields) {
      const std::string pointer = pointerTo(pointerTo(p.spec->pointer, "fields"), field->name);
      try {
        field->load(*p.component, value, *p.scope);
      } catch (const LevelError& e) {
        throw fieldRefusal(*p.file, pointer, e.what());
      } catch (const Json::exception& e) {
        throw fieldRefusal(*p.file, pointer, e.what());
      }
    }
  }
}

void TreeBuilder::check() const {
  for (const Pending& p : pending_) {
    const std::string why = p.component->check();
    if (!why.empty()) throw refusal(*p.file, p.spec->pointer, why);
  }
}

}  // namespace gunsim
