#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/game_time.h"
#include "platform/render/particle_emitter.h"

namespace gunsim {

/// Where a drawn object stood in one frame, in world space.
struct Pose {
  std::uint64_t id = 0;  ///< the live object's id
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

/// The live particles of one emitter in one frame.
struct Puff {
  std::uint64_t id = 0;  ///< the live object's id
  std::vector<Particle> particles;
};

/// What one frame of the world showed: the pose of every object drawn (in
/// scene order) and every emitter's particles. Its lists keep their storage
/// when the frame is reused, so recording allocates nothing once warm.
struct RecordedFrame {
  Micros at = 0;  ///< game time of the frame
  std::vector<Pose> poses;
  std::vector<Puff> puffs;  ///< the first `puffCount` belong to this frame
  std::size_t puffCount = 0;

  void clear(Micros time) {
    at = time;
    poses.clear();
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
