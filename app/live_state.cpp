/*
 * Reads the present state of an engine component into JSON, in a fixed key order that keeps dumps
 * comparable. The component's class is found by trying casts in turn, and the first match fills in
 * its values. A new class with live state needs a branch here.
 */
#include "app/live_state.h"

#include <glm/vec3.hpp>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_emitter.h"

namespace gunsim {

using OrderedJson = nlohmann::ordered_json;

namespace {

OrderedJson vector(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}

// A missing asset becomes JSON null, so the key is present whether or not something plays.
template <class Asset>
OrderedJson nameOf(const Asset* asset) {
  return asset == nullptr ? OrderedJson(nullptr) : OrderedJson(asset->name);
}

}  // namespace

OrderedJson liveState(const Component& c) {
  // Made an object at once, because a default JSON value is null and a component with no branch
  // below must still give `{}`.
  OrderedJson live = OrderedJson::object();
  if (const auto* body = dynamic_cast<const RigidBody*>(&c)) {
    live["velocity"] = vector(body->velocity());
    live["angularVelocity"] = vector(body->angularVelocity());
  } else if (const auto* source = dynamic_cast<const AudioSource*>(&c)) {
    live["playingClip"] = nameOf(source->playingClip());
    live["playing"] = source->isPlaying();
    OrderedJson shots = OrderedJson::array();
    for (const Sound* s : source->oneShots()) shots.push_back(s->name);
    live["oneShots"] = std::move(shots);
  } else if (const auto* player = dynamic_cast<const AnimationPlayer*>(&c)) {
    live["playingClip"] = nameOf(player->current());
    live["clipTime"] = player->time();
  } else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(&c)) {
    live["emitted"] = emitter->emitted();
    live["liveParticles"] = emitter->particles().size();
  }
  return live;
}

}  // namespace gunsim
