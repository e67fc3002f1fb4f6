/*
 * Registers the component classes of the screens with the registry it is given, one `add` call for
 * each type. It keeps no state of its own, so the registry holds the whole result. A new screen
 * component needs both its include and its own `add` line here.
 */
#include "flow/flow_kinds.h"

#include "flow/check.h"
#include "flow/downrange_reset.h"
#include "flow/gallery_arrows.h"
#include "flow/gallery_return.h"
#include "flow/game_play_script.h"
#include "flow/group_panel.h"
#include "flow/gun_selection_script.h"
#include "flow/hit_lamp.h"
#include "flow/loading_script.h"
#include "flow/main_menu_script.h"
#include "flow/paper_target.h"
#include "flow/range_back.h"
#include "flow/range_refill.h"
#include "flow/rounds_panel.h"
#include "flow/scene_door.h"
#include "flow/shot_replay.h"
#include "flow/stat_labels.h"
#include "flow/swinging_plate.h"
#include "flow/timer_scipt.h"
#include "flow/vibration_switch.h"
#include "platform/level/kinds.h"

namespace gunsim {

// The class is passed as a template argument, so its full definition has to be included above; the
// forward declaration of `Kinds` in the header is enough for callers only.
void addFlowKinds(Kinds& kinds) {
  kinds.add<check>();
  kinds.add<LoadingScript>();
  kinds.add<MainMenuScript>();
  kinds.add<GunSelectionScript>();
  kinds.add<GamePlayScript>();
  kinds.add<TimerScipt>();
  kinds.add<RangeBack>();
  kinds.add<GalleryReturn>();
  kinds.add<RoundsPanel>();
  kinds.add<StatLabels>();
  kinds.add<GalleryArrows>();
  kinds.add<RangeRefill>();
  kinds.add<HitLamp>();
  kinds.add<SwingingPlate>();
  kinds.add<DownrangeReset>();
  kinds.add<PaperTarget>();
  kinds.add<GroupPanel>();
  kinds.add<SceneDoor>();
  kinds.add<VibrationSwitch>();
  kinds.add<ShotReplay>();
}

}  // namespace gunsim
