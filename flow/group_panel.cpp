/*
 * Each frame this picks, among the targets that hold marks, the one struck in the latest frame,
 * and shows or hides the panel to match. The measuring is done by the targets; their results are
 * only read here. The text is built again just when the chosen target or its version differs from
 * what was last shown, so an unchanged group costs no formatting.
 */
#include "flow/group_panel.h"

#include <cstdio>

#include "flow/paper_target.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/ui/text.h"

namespace gunsim {

void GroupPanel::describe(Describe<GroupPanel>& d) {
  d.field("targets", &GroupPanel::targets)
      .field("readout", &GroupPanel::readout)
      .field("panel", &GroupPanel::panel);
}

std::string GroupPanel::check() const {
  if (!readout) return "'readout' is required";
  for (const Ref<PaperTarget>& target : targets) {
    if (!target) return "'targets' has an empty entry";
  }
  return {};
}

std::string GroupPanel::line(std::int32_t hits, float spread, std::int32_t bestRing) {
  char text[96];
  const char* noun = hits == 1 ? "HIT" : "HITS";
  if (bestRing > 0) {
    std::snprintf(text, sizeof text, "%d %s · SPREAD %.1f CM · BEST RING %d", hits, noun, spread,
                  bestRing);
  } else {
    std::snprintf(text, sizeof text, "%d %s · SPREAD %.1f CM · OFF THE RINGS", hits, noun, spread);
  }
  return text;
}

void GroupPanel::tick() {
  const PaperTarget* latest = nullptr;
  for (const Ref<PaperTarget>& ref : targets) {
    const PaperTarget* target = ref.get();
    if (target == nullptr || target->hits <= 0) continue;
    // The strict comparison settles a tie by list order: of two targets struck in the same frame,
    // the one listed earlier stays.
    if (latest == nullptr || target->struckAt() > latest->struckAt()) latest = target;
  }
  const bool showing = latest != nullptr;
  if (panel && panel->activeSelf() != showing) panel->setActive(showing);
  if (latest == shown_ && (latest == nullptr || latest->version() == shownVersion_)) return;
  shown_ = latest;
  shownVersion_ = showing ? latest->version() : 0;
  if (readout) readout->text = showing ? line(latest->hits, latest->spread, latest->bestRing) : "";
}

}  // namespace gunsim
