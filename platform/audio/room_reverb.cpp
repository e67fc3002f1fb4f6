/*
 * Gives the audio output a `Room` for as long as this component is active. Activation copies the
 * level fields into `room_` and hands out its address, so a field changed later has no effect
 * until the next activation. Deactivation and destruction both take the address back through
 * `leave`.
 */
#include "platform/audio/room_reverb.h"

#include <sstream>

#include "platform/core/world.h"
#include "platform/level/describe.h"

namespace gunsim {

void RoomReverb::describe(Describe<RoomReverb>& d) {
  d.field("decay", &RoomReverb::decay)
      .field("level", &RoomReverb::level)
      .field("reflections", &RoomReverb::reflections)
      .field("predelay", &RoomReverb::predelay)
      .field("damping", &RoomReverb::damping);
}

RoomReverb::~RoomReverb() {
  leave();
}

void RoomReverb::activated() {
  room_ = {decay, level, reflections, predelay, damping};
  world().audio().setRoom(&room_);
}

void RoomReverb::deactivated() {
  leave();
}

void RoomReverb::leave() {
  // Only this component's own room is taken away: if another reverb has set its room since, that
  // one stays.
  if (world().audio().room() == &room_) world().audio().setRoom(nullptr);
}

std::string RoomReverb::check() const {
  struct Range {
    const char* name;
    float value, lo, hi;
  };
  const Range ranges[] = {{"decay", decay, 0.1f, 20.0f},
                          {"level", level, 0.0f, 1.0f},
                          {"reflections", reflections, 0.0f, 3.0f},
                          {"predelay", predelay, 0.0f, 0.3f},
                          {"damping", damping, 0.1f, 2.0f}};
  for (const Range& r : ranges) {
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(r.value >= r.lo && r.value <= r.hi)) {
      std::ostringstream why;
      why << "'" << r.name << "' must be in " << r.lo << ".." << r.hi;
      return why.str();
    }
  }
  return {};
}

}  // namespace gunsim
