#include "platform/replay/replay_stage.h"

#include <algorithm>
#include <span>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/level/component_type.h"
#include "platform/level/load_context.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/ui/text.h"

namespace gunsim {

namespace {

/// A mesh's fields hold plain values; one that names something of a level
/// file has nothing to name here and is left at its default.
void copyFields(const Component& from, Component& to) {
  static const NoLookups nothing;
  for (const FieldInfo& f : from.type().fields) {
    if (!f.designer) continue;
    try {
      f.load(to, f.dump(from), nothing);
    } catch (const LevelError&) {
    }
  }
}

struct Placement {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

/// A world matrix as position, rotation and scale (a shear, which no scene
/// has, is lost).
Placement placementOf(const glm::mat4x3& m) {
  Placement p;
  p.position = glm::vec3(m[3]);
  glm::mat3 axes(m);
  for (int i = 0; i < 3; ++i) {
    p.scale[i] = glm::length(axes[i]);
    if (p.scale[i] > 1e-12f) axes[i] /= p.scale[i];
  }
  if (glm::determinant(axes) < 0.0f) {
    p.scale.x = -p.scale.x;
    axes[0] = -axes[0];
  }
  p.rotation = glm::normalize(glm::quat_cast(axes));
  return p;
}

Particle between(const Particle& a, const Particle& b, float t) {
  Particle p = a;
  p.position = glm::mix(a.position, b.position, t);
  p.size = glm::mix(a.size, b.size, t);
  p.color = glm::mix(a.color, b.color, t);
  return p;
}

/// The particles of `a` moved `t` of the way to where `b` has them; one that
/// `b` no longer holds stays where `a` had it. Both lists are oldest first.
void particlesBetween(std::span<const Particle> a, std::span<const Particle> b, float t,
                      std::vector<Particle>& out) {
  out.clear();
  std::size_t j = 0;
  for (const Particle& pa : a) {
    while (j < b.size() && b[j].born < pa.born) ++j;
    const Particle* match = nullptr;
    for (std::size_t k = j; k < b.size() && b[k].born == pa.born; ++k) {
      if (b[k].launch == pa.launch) {
        match = &b[k];
        break;
      }
    }
    out.push_back(match != nullptr ? between(pa, *match, t) : pa);
  }
}

const Puff* puffOf(const RecordedFrame& f, std::uint64_t id) {
  for (std::size_t i = 0; i < f.puffCount; ++i) {
    if (f.puffs[i].id == id) return &f.puffs[i];
  }
  return nullptr;
}

}  // namespace

ReplayStage::ReplayStage(Kinds& kinds)
    : meshType_(&kinds.of<Mesh>()),
      emitterType_(&kinds.of<ParticleEmitter>()),
      world_(kinds, prefs_) {
  auto cast = world_.make("Cast");
  cast->setActive(false);
  cast_ = &world_.spawn(std::move(cast));
  auto view = world_.make("View");
  view->setActive(false);
  view_ = &world_.spawn(std::move(view));
  camera_ = &view_->add<Camera>();
  camera_->main = true;
  camera_->nearClip = 0.01f;
  caption_ = &view_->add<Text>();
  caption_->anchor = {0.5f, 0.0f};
  caption_->offset = {0.0f, 50.0f};
  caption_->size = {900.0f, 50.0f};
  caption_->fontSize = 28.0f;
  caption_->color = {0.98f, 0.96f, 0.9f, 1.0f};
}

ReplayStage::Double& ReplayStage::doubleOf(const Object& live) {
  auto found = doubles_.find(live.id());
  if (found != doubles_.end()) return found->second;
  auto made = world_.make(live.name());
  made->setTag(live.tag());
  for (const auto& c : live.components()) {
    if (&c->type() == meshType_) {
      copyFields(*c, made->add(*meshType_));
    } else if (&c->type() == emitterType_) {
      // Its particles carry their own size and colour: the fields stay unread.
      made->add(*emitterType_);
    }
  }
  Object& shown = cast_->addChild(std::move(made));
  return doubles_.emplace(live.id(), Double{&shown, 0}).first->second;
}

ReplayStage::~ReplayStage() {
  forgetDrawers();
}

void ReplayStage::enlist(Object& o) {
  Drawer d{.object = &o, .id = o.id()};
  for (const auto& c : o.components()) {
    if (&c->type() == meshType_) d.mesh = true;
    if (&c->type() == emitterType_) d.emitter = static_cast<const ParticleEmitter*>(c.get());
  }
  if (!d.mesh && d.emitter == nullptr) return;
  d.life = o.lifeline();
  std::uint32_t slot = 0;
  if (freeSlots_.empty()) {
    slot = static_cast<std::uint32_t>(drawers_.size());
    drawers_.push_back(std::move(d));
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
    drawers_[slot] = std::move(d);
  }
  o.listMovesOn(&moved_, slot);
  if (drawers_[slot].emitter != nullptr) emitterSlots_.push_back(slot);
  touched_.push_back(slot);
}

void ReplayStage::objectJoined(Object& object) {
  // Until the first walk there is nothing to add to: the walk finds it.
  if (drawersOf_ != &object.world()) return;
  enlist(object);
}

void ReplayStage::componentJoined(const Component& component) {
  Object& o = component.object();
  if (drawersOf_ != &o.world()) return;
  if (&component.type() != meshType_ && &component.type() != emitterType_) return;
  if (o.moveList() != &moved_) {
    enlist(o);
    return;
  }
  // A drawer already has a mesh or an emitter: with both it is looked at
  // every frame, as every drawer with an emitter is.
  const std::uint32_t slot = o.moveSlot();
  Drawer& d = drawers_[slot];
  if (&component.type() == meshType_) d.mesh = true;
  if (&component.type() == emitterType_ && d.emitter == nullptr) {
    d.emitter = static_cast<const ParticleEmitter*>(&component);
    emitterSlots_.push_back(slot);
  }
}

void ReplayStage::objectLeft(const Object& object) {
  if (object.moveList() != &moved_) return;
  // Heard here, while the object is still about, so that a frame need not
  // ask its lifeline.
  drawers_[object.moveSlot()].left = true;
  touched_.push_back(object.moveSlot());
}

void ReplayStage::activityChanged(const Object& object) {
  if (object.moveList() == &moved_) touched_.push_back(object.moveSlot());
  for (const auto& child : object.children()) activityChanged(*child);
}

void ReplayStage::leftView(std::uint32_t slot, FrameRing& ring) {
  Drawer& d = drawers_[slot];
  ring.note({.id = d.id, .slot = slot, .gone = true});
  d.shown = false;
  if (d.twin != nullptr) d.twin->lastSeen = recordedAt_;
}

void ReplayStage::forgetDrawers() {
  for (Drawer& d : drawers_) {
    if (d.object != nullptr && d.life->alive) d.object->listMovesOn(nullptr, 0);
  }
  drawers_.clear();
  freeSlots_.clear();
  emitterSlots_.clear();
  touched_.clear();
  moved_.take();
}

void ReplayStage::findDrawers(const World& live, FrameRing& ring) {
  // What the old list drew leaves the view; what the walk finds comes into it
  // again, so that nothing stays on from a time nobody listened.
  for (std::uint32_t slot = 0; slot < drawers_.size(); ++slot) {
    if (drawers_[slot].shown) leftView(slot, ring);
  }
  forgetDrawers();
  drawersOf_ = &live;
  lookAtAll_ = true;
  live.forEachObject([this](Object& o) { enlist(o); });
}

void ReplayStage::note(std::uint32_t slot, FrameRing& ring, RecordedFrame& into, bool everything) {
  Drawer& d = drawers_[slot];
  const Object& o = *d.object;
  const bool puffs = d.emitter != nullptr && !d.emitter->particles().empty();
  if (!d.mesh && !puffs) {
    if (d.shown) leftView(slot, ring);
    return;
  }
  if (!d.shown || everything || o.transformVersion() != d.version) {
    ring.note({.id = d.id, .world = glm::mat4x3(o.worldMatrix()), .slot = slot});
    d.version = o.transformVersion();
  }
  if (!d.shown) {
    d.shown = true;
    if (d.twin == nullptr) d.twin = &doubleOf(o);
    d.twin->lastSeen = kStillShown;
  }
  if (puffs) {
    auto particles = d.emitter->particles();
    into.addPuff(d.id).particles.assign(particles.begin(), particles.end());
  }
}

void ReplayStage::look(std::uint32_t slot, FrameRing& ring, RecordedFrame& into, bool everything) {
  Drawer& d = drawers_[slot];
  if (d.object == nullptr) return;
  if (d.left) {
    // It went at the end of the frame: its last absence is noted here, and
    // its slot is free for what joins next.
    if (d.shown) leftView(slot, ring);
    d = Drawer{};
    freeSlots_.push_back(slot);
    return;
  }
  if (!d.object->activeInScene()) {
    if (d.shown) leftView(slot, ring);
    return;
  }
  note(slot, ring, into, everything);
}

void ReplayStage::record(const World& live, FrameRing& ring, Micros at) {
  // The first frame of a ring notes every drawn object; later ones what
  // changed since the frame before.
  const bool everything = ring.empty() || recordedInto_ != &ring;
  RecordedFrame& into = ring.next(at);
  if (drawersOf_ != &live) findDrawers(live, ring);
  const std::size_t freeBefore = freeSlots_.size();
  if (everything || lookAtAll_) {
    for (std::uint32_t slot = 0; slot < drawers_.size(); ++slot) look(slot, ring, into, everything);
    lookAtAll_ = false;
  } else {
    // A drawer with an emitter is looked at after the rest, and once: it
    // notes its particles.
    auto lookAt = [&](std::span<const std::uint32_t> slots) {
      for (const std::uint32_t slot : slots) {
        if (drawers_[slot].emitter == nullptr) look(slot, ring, into, false);
      }
    };
    lookAt(touched_);
    lookAt(moved_.slots());
    for (const std::uint32_t slot : emitterSlots_) look(slot, ring, into, false);
  }
  touched_.clear();
  moved_.take();
  if (freeSlots_.size() != freeBefore) {
    std::erase_if(emitterSlots_,
                  [this](std::uint32_t slot) { return drawers_[slot].object == nullptr; });
  }
  recordedInto_ = &ring;
  recordedAt_ = at;
}

void ReplayStage::forgetBefore(Micros oldest) {
  constexpr Micros kLookOverEvery = 250'000;
  if (oldest < lookedOver_ + kLookOverEvery) return;
  lookedOver_ = oldest;
  // A drawer drawn now keeps its double; one out of view meets it again, or
  // a new one, when it comes back.
  for (Drawer& d : drawers_) {
    if (d.twin != nullptr && d.twin->lastSeen < oldest) d.twin = nullptr;
  }
  bool forgot = false;
  std::erase_if(doubles_, [&](const auto& entry) {
    if (entry.second.lastSeen >= oldest) return false;
    world_.destroy(*entry.second.object);
    forgot = true;
    return true;
  });
  // Everything of the stage is hidden between shows, so a frame of its own
  // runs no step of any double: it only frees what was destroyed.
  if (forgot && !cast_->activeSelf()) world_.step(0);
}

void ReplayStage::show(const FrameRing& frames, std::size_t a, std::size_t b, float t,
                       glm::vec2 screen) {
  world_.setScreenSize(screen);
  cast_->setActive(true);
  view_->setActive(true);
  ++shows_;
  if (b != a) {
    for (const PoseChange& c : frames.changesOf(b)) {
      if (auto found = doubles_.find(c.id); found != doubles_.end()) {
        found->second.nextIn = shows_;
        found->second.next = &c;
      }
    }
  }

  const RecordedFrame& from = frames[a];
  const RecordedFrame& to = frames[b];
  for (const Pose& pa : frames.posesAt(a).poses()) {
    if (pa.id == 0) continue;
    auto found = doubles_.find(pa.id);
    if (found == doubles_.end()) continue;
    Double& d = found->second;
    // Unchanged in `b`, it stands in `b` where it stood in `a`; one gone from
    // `b` is shown where `a` had it.
    const glm::mat4x3* next = &pa.world;
    if (d.nextIn == shows_) next = d.next->gone ? nullptr : &d.next->world;
    Placement p = placementOf(pa.world);
    if (next != nullptr) {
      const Placement pb = placementOf(*next);
      p.position = glm::mix(p.position, pb.position, t);
      p.rotation = glm::slerp(p.rotation, pb.rotation, t);
      p.scale = glm::mix(p.scale, pb.scale, t);
    }
    Object& o = *d.object;
    o.setLocalPosition(p.position);
    o.setLocalRotation(p.rotation);
    o.setLocalScale(p.scale);
    o.setActive(true);
    d.shownIn = shows_;
    if (auto* emitter = o.get<ParticleEmitter>()) {
      const Puff* puffFrom = puffOf(from, pa.id);
      const Puff* puffTo = puffOf(to, pa.id);
      if (puffFrom == nullptr) {
        emitter->restore({});
      } else {
        particlesBetween(puffFrom->particles,
                         puffTo != nullptr ? std::span<const Particle>(puffTo->particles)
                                           : std::span<const Particle>(),
                         t, scratch_);
        emitter->restore(scratch_);
      }
    }
  }
  for (auto& [id, d] : doubles_) {
    if (d.shownIn != shows_) d.object->setActive(false);
  }
}

void ReplayStage::hide() {
  cast_->setActive(false);
  view_->setActive(false);
}

void ReplayStage::setView(const glm::vec3& position, const glm::quat& rotation, float fieldOfView) {
  view_->setLocalPosition(position);
  view_->setLocalRotation(rotation);
  camera_->fieldOfView = fieldOfView;
}

void ReplayStage::setCaption(const std::string& text) {
  caption_->text = text;
}

}  // namespace gunsim
