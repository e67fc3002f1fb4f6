#include "platform/replay/replay_stage.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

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

/// The world matrix as position, rotation and scale (a shear, which no
/// scene has, is lost).
Pose poseOf(const Object& o) {
  const glm::mat4 m = o.worldMatrix();
  Pose p;
  p.id = o.id();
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

void ReplayStage::record(const World& live, RecordedFrame& into) {
  live.forEachObject([&](Object& o) {
    if (!o.activeInScene()) return;
    bool draws = false;
    const ParticleEmitter* emitter = nullptr;
    for (const auto& c : o.components()) {
      if (&c->type() == meshType_) draws = true;
      if (&c->type() == emitterType_) {
        const auto* e = static_cast<const ParticleEmitter*>(c.get());
        if (!e->particles().empty()) {
          emitter = e;
          draws = true;
        }
      }
    }
    if (!draws) return;
    doubleOf(o).lastSeen = into.at;
    into.poses.push_back(poseOf(o));
    if (emitter != nullptr) {
      auto particles = emitter->particles();
      into.addPuff(o.id()).particles.assign(particles.begin(), particles.end());
    }
  });
}

void ReplayStage::forgetBefore(Micros oldest) {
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

void ReplayStage::show(const RecordedFrame& a, const RecordedFrame& b, float t, glm::vec2 screen) {
  world_.setScreenSize(screen);
  cast_->setActive(true);
  view_->setActive(true);
  ++shows_;
  for (std::size_t i = 0; i < b.poses.size(); ++i) {
    if (auto found = doubles_.find(b.poses[i].id); found != doubles_.end()) {
      found->second.nextIn = shows_;
      found->second.nextPose = i;
    }
  }

  for (const Pose& pa : a.poses) {
    auto found = doubles_.find(pa.id);
    if (found == doubles_.end()) continue;
    Pose p = pa;
    if (found->second.nextIn == shows_) {
      const Pose& pb = b.poses[found->second.nextPose];
      p.position = glm::mix(pa.position, pb.position, t);
      p.rotation = glm::slerp(pa.rotation, pb.rotation, t);
      p.scale = glm::mix(pa.scale, pb.scale, t);
    }
    Object& o = *found->second.object;
    o.setLocalPosition(p.position);
    o.setLocalRotation(p.rotation);
    o.setLocalScale(p.scale);
    o.setActive(true);
    found->second.shownIn = shows_;
    if (auto* emitter = o.get<ParticleEmitter>()) {
      const Puff* from = puffOf(a, pa.id);
      const Puff* to = puffOf(b, pa.id);
      if (from == nullptr) {
        emitter->restore({});
      } else {
        particlesBetween(
            from->particles,
            to != nullptr ? std::span<const Particle>(to->particles) : std::span<const Particle>(),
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
