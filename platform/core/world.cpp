#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/interlude.h"
#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/level/component_type.h"
#include "platform/render/camera.h"

namespace gunsim {

World::World(Kinds& kinds, Prefs& prefs, std::uint64_t seed)
    : kinds_(kinds), prefs_(prefs), random_(seed) {}

World::~World() {
  scene_.clear();
  survivors_.clear();
  graveyard_.clear();
}

void World::step(Micros dt) {
  if (interlude_ != nullptr && interlude_->holding()) {
    // Held: what the player does now is taken, so that nothing of it waits
    // for the world, which stands still (no tick, no call, no clock).
    input_.snapshot();
    interlude_->heldFrame(*this, dt);
    return;
  }
  inFrame_ = true;
  dt_ = dt;
  ++frame_;

  // Input: what the player did since the last frame, and taps on controls.
  input_.snapshot();
  ui_.handlePointer(*this);

  // Physics: forces of the last frame act, bodies move their objects.
  physics_.step(*this, toSeconds(dt));

  // Start steps, for components that became active since the last frame.
  runStarts();

  // Frame ticks, in scene order.
  runTicks();

  // Timed calls and sequence steps that fell due.
  scheduler_.runDue(now_, frame_);

  // Clips and sounds move on; what ends here is seen as ended next frame.
  animation_.advance(now_);
  audio_.advance(now_);
  // Sound is heard from the main camera, where an output renders it.
  if (audio_.heard()) {
    if (const Camera* ears = mainCamera()) {
      audio_.listen(ears->object().position(), ears->object().rotation());
    }
  }

  // Destruction goes last but one, since everything above may still look at it.
  runDelayedDestroys();
  flushGraveyard();
  if (interlude_ != nullptr) interlude_->frameEnded(*this);

  // The scene goes last of all: nothing of this frame looks at it any more.
  inFrame_ = false;
  if (!pendingScene_.empty()) {
    std::string name = std::exchange(pendingScene_, {});
    loadSceneNow(name);
  }

  now_ += dt;
}

std::unique_ptr<Object> World::make(std::string name) {
  return std::make_unique<Object>(*this, std::move(name));
}

Object& World::spawn(std::unique_ptr<Object> object) {
  Object& o = *object;
  scene_.push_back(std::move(object));
  attach(o, nullptr);
  enlistTicks(o);
  runCreated(o);
  runActivated(o);
  return o;
}

Object& World::clone(const Template& source, const glm::vec3& position, const glm::quat& rotation) {
  auto made = source.build(*this);
  made->setLocalPosition(position);
  made->setLocalRotation(rotation);
  return spawn(std::move(made));
}

void World::attach(Object& o, Object* parent) {
  o.attached_ = true;
  o.parent_ = parent;
  o.activeInScene_ = o.activeSelf_ && (parent == nullptr || parent->activeInScene_);
  live_[o.id_] = &o;
  for (auto& c : o.components_) scheduler_.enroll(*c);
  if (interlude_ != nullptr) interlude_->objectJoined(o);
  for (auto& child : o.children_) attach(*child, &o);
}

void World::adopt(Object& child, Object& parent) {
  attach(child, &parent);
  // Its ticks belong in the middle of the list: rare enough to build it anew.
  tickListDirty_ = true;
  runCreated(child);
  runActivated(child);
}

void World::componentAdded(Component& c) {
  scheduler_.enroll(c);
  if (interlude_ != nullptr) interlude_->componentJoined(c);
  tickListDirty_ = true;
  c.created();
  if (c.object_->activeInScene_ && !c.enabled_) {
    c.enabled_ = true;
    c.activated();
    toStart_.push_back(&c);
  }
}

World::Scratch::Scratch(World& world) : world_(world) {
  if (world.scratchInUse_ == world.scratch_.size()) world.scratch_.emplace_back();
  list_ = &world.scratch_[world.scratchInUse_++];
  list_->clear();
}

World::Scratch::Scratch(World& world, const Object& object) : Scratch(world) {
  for (const auto& child : object.children_) list_->push_back(child.get());
}

void World::runCreated(Object& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->created();
  // A step may destroy a sibling, which shifts the list; a destroyed child
  // stays in memory until the end of the frame, so the copy stays good.
  Scratch children(*this, o);
  for (Object* child : children.list()) {
    if (!child->destroyed_) runCreated(*child);
  }
}

void World::runActivated(Object& o) {
  if (!o.activeInScene_ || o.destroyed_) return;
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.enabled_) continue;
    c.enabled_ = true;
    if (!c.started_) toStart_.push_back(&c);
    c.activated();
    if (!o.activeInScene_) return;  // the step hid or destroyed its own object
  }
  Scratch children(*this, o);
  for (Object* child : children.list()) runActivated(*child);
}

void World::activeChanged(Object& o) {
  const bool now = o.activeSelf_ && (o.parent_ == nullptr || o.parent_->activeInScene_);
  if (now == o.activeInScene_) return;
  if (interlude_ != nullptr) interlude_->activityChanged(o);
  if (now) {
    activateTree(o);
  } else {
    deactivateTree(o);
  }
}

void World::activateTree(Object& o) {
  auto refresh = [](auto& self, Object& at, bool parentActive) -> void {
    at.activeInScene_ = at.activeSelf_ && parentActive;
    for (auto& child : at.children_) self(self, *child, at.activeInScene_);
  };
  refresh(refresh, o, true);
  runActivated(o);
}

void World::deactivateTree(Object& o) {
  Scratch scratch(*this);
  std::vector<Object*>& flipped = scratch.list();
  auto clear = [&flipped](auto& self, Object& at) -> void {
    if (!at.activeInScene_) return;
    at.activeInScene_ = false;
    flipped.push_back(&at);
    for (auto& child : at.children_) self(self, *child);
  };
  clear(clear, o);
  for (Object* at : flipped) {
    for (std::size_t i = 0; i < at->components_.size(); ++i) {
      Component& c = *at->components_[i];
      if (!c.enabled_) continue;
      c.enabled_ = false;
      c.deactivated();
      c.endSequences();
    }
  }
}

void World::destroy(Object& o) {
  if (o.destroyed_) return;
  if (!o.attached_) return;
  if (o.activeInScene_) deactivateTree(o);
  if (o.destroyed_) return;  // a deactivation step destroyed it already

  auto take = [&o](std::vector<std::unique_ptr<Object>>& list) -> std::unique_ptr<Object> {
    auto at = std::find_if(list.begin(), list.end(), [&o](auto& p) { return p.get() == &o; });
    if (at == list.end()) return nullptr;
    auto taken = std::move(*at);
    list.erase(at);
    return taken;
  };
  std::unique_ptr<Object> taken = o.parent_ != nullptr ? take(o.parent_->children_) : take(scene_);
  if (!taken) taken = take(survivors_);
  bury(o);
  if (taken) graveyard_.push_back(std::move(taken));
}

void World::destroy(Object& o, float delaySeconds) {
  delayedDestroys_.emplace_back(now_ + toMicros(delaySeconds), o.id_);
}

void World::bury(Object& o) {
  o.destroyed_ = true;
  if (o.lifeline_ != nullptr) o.lifeline_->alive = false;
  o.activeInScene_ = false;
  live_.erase(o.id_);
  if (interlude_ != nullptr) interlude_->objectLeft(o);
  for (auto& c : o.components_) {
    c->endSequences();
    scheduler_.withdraw(*c);
  }
  for (auto& child : o.children_) bury(*child);
  buriedTicks_ = true;
}

void World::runDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  std::vector<std::uint64_t>& due = dueDestroys_;
  due.clear();
  std::erase_if(delayedDestroys_, [this, &due](const auto& d) {
    if (d.first > now_) return false;
    due.push_back(d.second);
    return true;
  });
  for (std::uint64_t id : due) {
    if (auto found = live_.find(id); found != live_.end()) destroy(*found->second);
  }
}

void World::flushGraveyard() {
  if (graveyard_.empty()) return;
  std::erase_if(toStart_, [](Component* c) { return c->object_->destroyed_; });
  dropBuriedTicks();
  // Destructors may bury nothing new, but keep the list stable while they run;
  // the two lists trade places, so neither gives its room back.
  dying_.swap(graveyard_);
  dying_.clear();
}

void World::keepAcrossLoads(Object& object) {
  Object& top = object.root();
  top.survivesLoads_ = true;
  auto at = std::find_if(scene_.begin(), scene_.end(), [&top](auto& p) { return p.get() == &top; });
  if (at == scene_.end()) return;
  survivors_.push_back(std::move(*at));
  scene_.erase(at);
  tickListDirty_ = true;
  camerasUnsorted_ = true;
}

std::vector<Object*> World::findWithTag(std::string_view tag) const {
  std::vector<Object*> found;
  forEachActive([&](Object& o) {
    if (o.tag_ == tag) found.push_back(&o);
  });
  return found;
}

Object* World::findPath(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view top = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto* list : {&scene_, &survivors_}) {
    for (const auto& o : *list) {
      if (o->name_ != top) continue;
      if (Object* found = o->find(rest)) return found;
    }
  }
  return nullptr;
}

Object* World::findNamed(std::string_view name) const {
  Object* found = nullptr;
  forEachObject([&](Object& o) {
    if (found == nullptr && o.name_ == name) found = &o;
  });
  return found;
}

std::size_t World::objectCount() const {
  std::size_t n = 0;
  forEachObject([&n](Object&) { ++n; });
  return n;
}

std::vector<Object*> World::topLevel() const {
  std::vector<Object*> tops;
  for (const auto* list : {&scene_, &survivors_}) {
    for (const auto& o : *list) tops.push_back(o.get());
  }
  return tops;
}

void World::addScene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

bool World::hasScene(std::string_view name) const {
  return scenes_.find(name) != scenes_.end();
}

void World::loadScene(std::string_view name) {
  if (!hasScene(name)) {
    log_.line("scene '" + std::string(name) + "' does not exist; load refused");
    return;
  }
  pendingScene_ = std::string(name);
}

void World::unloadScene() {
  auto tops = std::move(scene_);
  for (auto& o : tops) {
    if (o->activeInScene_) deactivateTree(*o);
  }
  for (auto& o : tops) {
    if (!o->destroyed_) bury(*o);
    graveyard_.push_back(std::move(o));
  }
  // Objects a deactivation step cloned into the scene go with it too.
  for (auto& o : scene_) {
    bury(*o);
    graveyard_.push_back(std::move(o));
  }
  scene_.clear();
  flushGraveyard();
}

void World::loadSceneNow(std::string_view name) {
  if (inFrame_) {
    // Unloading here would free components that the frame still walks.
    log_.line("loadSceneNow('" + std::string(name) +
              "') inside a frame is refused; loadScene loads at the frame's end");
    return;
  }
  auto found = scenes_.find(name);
  if (found == scenes_.end()) {
    log_.line("scene '" + std::string(name) + "' does not exist; load refused");
    return;
  }
  unloadScene();
  // A load is a pause the player expects: the store tidies its files here.
  prefs_.checkpoint();
  std::vector<std::unique_ptr<Object>> tops = found->second(*this);
  sceneName_ = std::string(name);
  sceneLoadedAt_ = now_;
  std::vector<Object*> built;
  for (auto& o : tops) {
    built.push_back(o.get());
    scene_.push_back(std::move(o));
    attach(*built.back(), nullptr);
    enlistTicks(*built.back());
  }
  // Every creation step of the scene runs before any activation or start step.
  for (Object* o : built) {
    if (!o->destroyed_) runCreated(*o);
  }
  for (Object* o : built) runActivated(*o);
}

void World::sendUpward(Object& object, std::string_view op, const Arg& arg) {
  for (Object* at = &object; at != nullptr; at = at->parent_) {
    if (!at->activeInScene_) continue;
    for (std::size_t i = 0; i < at->components_.size(); ++i) {
      Component& c = *at->components_[i];
      if (const OperationInfo* info = c.type().operation(op)) {
        if (!runOperation(*info, c, arg)) {
          log_.line(c.kind() + "." + std::string(op) + " refused the message's argument");
        }
      }
    }
  }
}

void World::broadcast(Object& object, std::string_view op, const Arg& arg) {
  if (!object.activeInScene_) return;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (const OperationInfo* info = c.type().operation(op)) {
      if (!runOperation(*info, c, arg)) {
        log_.line(c.kind() + "." + std::string(op) + " refused the message's argument");
      }
    }
  }
  Scratch children(*this, object);
  for (Object* child : children.list()) broadcast(*child, op, arg);
}

const std::vector<Camera*>& World::cameras() const {
  if (camerasUnsorted_) {
    // Cameras come and go with scenes, seldom within one: one walk then.
    std::vector<Camera*> sorted;
    sorted.reserve(cameras_.size());
    forEachActive([&](Object& o) {
      for (Camera* c : cameras_) {
        if (&c->object() == &o) sorted.push_back(c);
      }
    });
    cameras_ = std::move(sorted);
    camerasUnsorted_ = false;
  }
  return cameras_;
}

const World& World::shown() const {
  return interlude_ != nullptr && interlude_->holding() ? interlude_->stage() : *this;
}

Camera* World::mainCamera() const {
  for (Camera* c : cameras()) {
    if (c->main) return c;
  }
  return nullptr;
}

void World::cameraActive(Camera& camera, bool active) {
  if (active) {
    cameras_.push_back(&camera);
    camerasUnsorted_ = true;
  } else {
    std::erase(cameras_, &camera);
  }
}

void World::runStarts() {
  while (!toStart_.empty()) {
    std::vector<Component*>& batch = starting_;
    batch.swap(toStart_);
    toStart_.clear();
    for (Component* c : batch) {
      if (c->object_->destroyed_ || !c->enabled_ || c->started_) continue;
      c->started_ = true;
      ++componentsStarted_;
      c->started();
    }
  }
}

void World::rebuildTickList() {
  tickList_.clear();
  laterTicks_.clear();
  auto enlist = [this](Object& o) {
    for (auto& c : o.components_) {
      if (c->type_->ticks) tickList_.push_back(c.get());
    }
  };
  for (const auto& o : scene_) visitTree(*o, enlist);
  survivorTicks_ = tickList_.size();
  for (const auto& o : survivors_) visitTree(*o, enlist);
  tickListDirty_ = false;
  buriedTicks_ = false;
}

void World::enlistTicks(Object& top) {
  if (tickListDirty_) return;
  // A new top-level object of the scene ticks after the scene's others and
  // before the survivors; while the list is walked it waits for the walk's end.
  std::vector<Component*>& into = ticking_ ? laterTicks_ : tickList_;
  auto at = ticking_ ? into.end() : into.begin() + static_cast<std::ptrdiff_t>(survivorTicks_);
  std::size_t added = 0;
  auto enlist = [&](Object& o) {
    for (auto& c : o.components_) {
      if (!c->type_->ticks) continue;
      at = into.insert(at, c.get()) + 1;
      ++added;
    }
  };
  visitTree(top, enlist);
  if (!ticking_) survivorTicks_ += added;
}

void World::dropBuriedTicks() {
  if (!buriedTicks_) return;
  std::size_t kept = 0;
  std::size_t keptInScene = 0;
  for (std::size_t i = 0; i < tickList_.size(); ++i) {
    Component* c = tickList_[i];
    if (c->object_->destroyed_) continue;
    tickList_[kept++] = c;
    if (i < survivorTicks_) ++keptInScene;
  }
  tickList_.resize(kept);
  survivorTicks_ = keptInScene;
  std::erase_if(laterTicks_, [](Component* c) { return c->object_->destroyed_; });
  buriedTicks_ = false;
}

void World::runTicks() {
  if (tickListDirty_) rebuildTickList();
  ticking_ = true;
  // Indexes, not iterators: what a tick spawns waits in laterTicks_.
  const std::size_t n = tickList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = tickList_[i];
    // Both flags sit beside the component's vtable pointer: no trip to the object.
    if (c->enabled_ && c->started_) c->tick();
  }
  ticking_ = false;
  if (tickListDirty_) return;  // built anew next frame, with what waits
  tickList_.insert(tickList_.begin() + static_cast<std::ptrdiff_t>(survivorTicks_),
                   laterTicks_.begin(), laterTicks_.end());
  survivorTicks_ += laterTicks_.size();
  laterTicks_.clear();
}

}  // namespace gunsim
