#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/gl_program.h"

namespace gunsim {

struct Particle;

/// One corner of a particle's billboard.
struct ParticleVertex {
  glm::vec3 position{0.0f};
  glm::vec2 corner{0.0f};  ///< -1..1 across the billboard
  std::uint8_t color[4] = {255, 255, 255, 255};
};

/// Builds the billboards of every live particle: squares that face the
/// camera, sorted far to near so that puffs of smoke blend over each other.
/// `order` is scratch space, kept by the caller so that no frame allocates.
void buildParticleQuads(const DrawList& list, glm::vec3 eye, glm::vec3 right, glm::vec3 up,
                        std::vector<ParticleVertex>& out,
                        std::vector<std::pair<float, const Particle*>>& order);

/// Draws the billboards as soft round puffs, blended over the scene without
/// depth writes. Needs a current context.
class ParticlePass {
 public:
  ParticlePass() = default;
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  bool build(std::string& error);
  void draw(const DrawList& list, const glm::mat4& viewProj, const glm::mat4& cameraWorld);

 private:
  GlProgram program_;
  GLint viewProj_ = -1;
  GLuint vao_ = 0;
  GLuint buffers_[2] = {0, 0};
  std::vector<ParticleVertex> vertices_;
  std::vector<std::pair<float, const Particle*>> order_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace gunsim
