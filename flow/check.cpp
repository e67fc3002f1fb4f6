/*
 * Sets the launch flag before the menu loads, then goes there through a delayed call armed by its
 * operation name.
 */
#include "flow/check.h"

#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"

namespace gunsim {

void check::describe(Describe<check>& d) {
  d.operation("gotoGame", &check::gotoGame);
}

void check::started() {
  world().prefs().setInt(kFromStartKey, 1);
  armCall("gotoGame", 0.5f);
}

void check::gotoGame() {
  world().loadScene(kMainMenuScene);
}

}  // namespace gunsim
