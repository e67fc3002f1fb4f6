#pragma once

namespace gunsim {

class Kinds;

/// Makes the engine's own components known: audio sources, animation players,
/// cameras, meshes, particles, colliders, bodies and the user interface.
void addPlatformKinds(Kinds& kinds);

}  // namespace gunsim
