#pragma once

#include <nlohmann/json.hpp>

namespace gunsim {

class Component;

/// What an engine component is doing now beyond its fields, by name, or an
/// empty object for a component that keeps nothing of the kind:
/// - RigidBody: `velocity` (units per second) and `angularVelocity` (radians
///   per second), world axes;
/// - AudioSource: `playingClip` (the clip sounding, or null), `playing` (the
///   clip or any one-shot sounds) and `oneShots` (the sounds of the one-shots
///   still sounding, oldest first);
/// - AnimationPlayer: `playingClip` (or null) and `clipTime` (seconds into it);
/// - ParticleEmitter: `emitted` (since it was made) and `liveParticles`.
[[nodiscard]] nlohmann::ordered_json liveState(const Component& component);

}  // namespace gunsim
