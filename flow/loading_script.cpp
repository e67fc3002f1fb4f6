/*
 * Schedules `StartGame` by its operation name rather than counting time in a `tick`, and that call
 * loads the menu scene.
 */
#include "flow/loading_script.h"

#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"

namespace gunsim {

void LoadingScript::describe(Describe<LoadingScript>& d) {
  d.operation("StartGame", &LoadingScript::StartGame);
}

void LoadingScript::started() {
  armCall("StartGame", 1.0f);
}

void LoadingScript::StartGame() {
  world().loadScene(kMainMenuScene);
}

}  // namespace gunsim
