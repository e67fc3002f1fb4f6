#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/game_time.h"
#include "platform/render/particle_emitter.h"

namespace gunsim {

/// Where a drawn object stood: its world matrix as it was, taken apart only
/// when the moment is shown, so recording costs a copy.
struct Pose {
  std::uint64_t id = 0;  ///< the live object's id
  glm::mat4 world{1.0f};
};

/// What became of one drawn object in one frame: it stands at `world` from
/// that frame on (it moved, or came into view), or it is `gone` from view
/// (hidden, destroyed, or an emitter whose particles all died).
struct PoseChange {
  std::uint64_t id = 0;  ///< the live object's id
  glm::mat4 world{1.0f};
  bool gone = false;
};

/// The live particles of one emitter in one frame.
struct Puff {
  std::uint64_t id = 0;  ///< the live object's id
  std::vector<Particle> particles;
};

/// One frame of the world as recorded: when it was, where its changes of pose
/// begin in the ring's log (see FrameRing), and every emitter's particles,
/// which move every frame anyway. Its lists keep their storage when the frame
/// is reused, so recording allocates nothing once warm.
struct RecordedFrame {
  Micros at = 0;                  ///< game time of the frame
  std::uint64_t firstChange = 0;  ///< in the ring's log, counted from the ring's first
  std::vector<Puff> puffs;        ///< the first `puffCount` belong to this frame
  std::size_t puffCount = 0;

  void clear(Micros time, std::uint64_t logEnd) {
    at = time;
    firstChange = logEnd;
    puffCount = 0;
  }
  Puff& addPuff(std::uint64_t id) {
    if (puffCount == puffs.size()) puffs.emplace_back();
    Puff& p = puffs[puffCount++];
    p.id = id;
    p.particles.clear();
    return p;
  }
};

}  // namespace gunsim
