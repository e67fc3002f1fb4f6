/*
 * Limits a round count to ±kMaxRounds and logs only when that changes it.
 */
#include "firearms/round_count.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace gunsim {

std::int32_t saneRounds(std::int32_t count, std::string_view what, Log& log) {
  // 1,500,000 becomes 1,000,000 and is logged; -20 passes unchanged.
  const std::int32_t sane = std::clamp(count, -kMaxRounds, kMaxRounds);
  if (sane != count) {
    log.line(std::string(what) + " holds " + std::to_string(count) + " rounds; counted as " +
             std::to_string(sane));
  }
  return sane;
}

}  // namespace gunsim
