#include "platform/level/level_template.h"

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/level/ref_codecs.h"
#include "platform/level/tree_builder.h"

namespace gunsim {

namespace {

// The objects of a built tree in the order a build makes them: each object
// before its children, the children in their order.
void listTree(const Object& o, TreeObjects& out) {
  out.push_back(const_cast<Object*>(&o));
  for (const auto& child : o.children()) listTree(*child, out);
}

}  // namespace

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

void LevelTemplate::prepare(const Object& built, const TreeBuilder& builder) {
  TreeObjects tree;
  listTree(built, tree);
  std::vector<KeptField> kept;
  builder.forEachBuilt([&](const Component& c, const ComponentPlan& plan) {
    const auto object = static_cast<std::size_t>(codec_detail::placeIn(tree, c.object()));
    const std::size_t component = codec_detail::placeOn(c);
    for (const auto& [field, value] : plan.fields) {
      kept.push_back({object, component, field->keep(c, tree)});
    }
  });
  kept_ = std::move(kept);
  objects_ = tree.size();
  prepared_ = true;
}

std::unique_ptr<Object> LevelTemplate::build(World& world) const {
  // Before the loader has prepared it (another template's check may build
  // it first), a build reads the level data.
  if (!prepared_) {
    TreeBuilder builder(world, store_);
    return builder.templ(*this);
  }
  TreeObjects made;
  made.reserve(objects_);
  auto root = copy(this->root(), world, made);
  for (const KeptField& f : kept_) f.value(*made[f.object]->components()[f.component], made);
  return root;
}

// The steps of TreeBuilder::make in its order, the fields left for the end:
// objects, their ids, settings and components come out the same.
std::unique_ptr<Object> LevelTemplate::copy(const ObjectPlan& plan, World& world,
                                            TreeObjects& made) const {
  std::unique_ptr<Object> o;
  if (plan.base != nullptr) {
    o = plan.base->copy(plan.base->root(), world, made);
  } else {
    o = world.make(*plan.name);
    made.push_back(o.get());
  }
  applySettings(plan, *o);
  for (const ComponentPlan& c : plan.components) o->add(*c.type);
  for (const ObjectPlan& child : plan.children) o->addChild(copy(child, world, made));
  return o;
}

}  // namespace gunsim
