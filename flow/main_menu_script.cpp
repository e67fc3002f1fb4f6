/*
 * Offers the Play handler to level data as a named operation; the handler does nothing but load
 * the gallery scene.
 */
#include "flow/main_menu_script.h"

#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"

namespace gunsim {

void MainMenuScript::describe(Describe<MainMenuScript>& d) {
  d.operation("Play_button", &MainMenuScript::Play_button);
}

void MainMenuScript::Play_button() {
  world().loadScene(kGunSelectionScene);
}

}  // namespace gunsim
