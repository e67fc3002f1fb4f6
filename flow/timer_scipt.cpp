/*
 * Rotates paired banners with an endless coroutine that waits, advances the shared index and shows
 * the pair at that index. The index is static, so rotators alive together advance the same number
 * and a new one carries on from it. A separate operation hands a link to the platform to open.
 */
#include "flow/timer_scipt.h"

#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

namespace {
constexpr float kSecondsPerBanner = 2.0f;
constexpr std::size_t kPairs = 3;
}  // namespace

std::int32_t TimerScipt::bannerno = 0;

void TimerScipt::describe(Describe<TimerScipt>& d) {
  d.field("firstbanners", &TimerScipt::firstbanners)
      .field("secondbanners", &TimerScipt::secondbanners)
      .operation("mybannershow", &TimerScipt::mybannershow)
      .operation("urllink", &TimerScipt::urllink);
}

std::string TimerScipt::check() const {
  for (const auto* list : {&firstbanners, &secondbanners}) {
    const char* name = list == &firstbanners ? "firstbanners" : "secondbanners";
    if (list->size() < kPairs) {
      return std::string(name) + " needs at least " + std::to_string(kPairs) + " banners";
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (!(*list)[i]) return std::string(name) + "[" + std::to_string(i) + "] is empty";
    }
  }
  return {};
}

void TimerScipt::started() {
  // The coroutine waits before its first showing, so the banners keep the level's own active
  // states until then.
  start(WaitAndPrint(kSecondsPerBanner));
}

Sequence TimerScipt::WaitAndPrint(float waitTime) {
  for (;;) {
    co_await seconds(waitTime);
    // The index runs 0, 1, 2, 0. It advances before the showing, so a start from 0 shows pair 1
    // first.
    bannerno = bannerno > 1 ? 0 : bannerno + 1;
    mybannershow(bannerno);
  }
}

void TimerScipt::mybannershow(int banno) {
  for (const auto* list : {&firstbanners, &secondbanners}) {
    // Hiding comes first, so a banner listed twice still ends up active when the chosen pair
    // includes it.
    for (const Ref<Object>& banner : *list) {
      if (banner) banner->setActive(false);
    }
  }
  // An index outside the lists shows nothing rather than reading past them.
  const auto index = static_cast<std::size_t>(banno);
  if (banno < 0 || index >= firstbanners.size() || index >= secondbanners.size()) return;
  if (firstbanners[index]) firstbanners[index]->setActive(true);
  if (secondbanners[index]) secondbanners[index]->setActive(true);
}

void TimerScipt::urllink(std::string link) {
  world().links().open(link);
}

}  // namespace gunsim
