/*
 * Loads the scene named in the level data when the Open operation runs; check refuses a door with
 * an empty name.
 */
#include "flow/scene_door.h"

#include "platform/core/world.h"
#include "platform/level/describe.h"

namespace gunsim {

void SceneDoor::describe(Describe<SceneDoor>& d) {
  d.field("scene", &SceneDoor::scene).operation("Open", &SceneDoor::Open);
}

std::string SceneDoor::check() const {
  if (scene.empty()) return "a door needs the 'scene' it opens";
  return {};
}

void SceneDoor::Open() {
  world().loadScene(scene);
}

}  // namespace gunsim
