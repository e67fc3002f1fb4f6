#include "flow/flow_kinds.h"

#include "flow/check.h"
#include "flow/game_play_script.h"
#include "flow/gun_selection_script.h"
#include "flow/loading_script.h"
#include "flow/main_menu_script.h"
#include "flow/timer_scipt.h"
#include "platform/level/kinds.h"

namespace gunsim {

void addFlowKinds(Kinds& kinds) {
  kinds.add<check>();
  kinds.add<LoadingScript>();
  kinds.add<MainMenuScript>();
  kinds.add<GunSelectionScript>();
  kinds.add<GamePlayScript>();
  kinds.add<TimerScipt>();
}

}  // namespace gunsim
