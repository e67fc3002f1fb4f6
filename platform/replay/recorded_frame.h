#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x3.hpp>

#include "platform/core/game_time.h"
#include "platform/render/particle_emitter.h"

namespace gunsim {

/// Where a drawn object stood: its world matrix as it was, taken apart only
/// when the moment is shown, so recording costs a copy. World matrices are
/// affine, so the bottom row (0, 0, 0, 1) is left out.
struct Pose {
  std::uint64_t id = 0;  ///< the live object's id; 0 for nobody
  glm::mat4x3 world{1.0f};
};

/// What became of one drawn object in one frame: it stands at `world` from
/// that frame on (it moved, or came into view), or it is `gone` from view
/// (hidden, destroyed, or an emitter whose particles all died). Its `slot` is
/// where a recording keeps it while it is shown: no two objects shown at one
/// moment share one.
struct PoseChange {
  std::uint64_t id = 0;  ///< the live object's id
  glm::mat4x3 world{1.0f};
  std::uint32_t slot = 0;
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
