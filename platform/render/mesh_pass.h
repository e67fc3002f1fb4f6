#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/gl_program.h"
#include "platform/render/light_rig.h"
#include "platform/render/mesh_batch.h"
#include "platform/render/shadow_fit.h"
#include "platform/render/shadow_reach.h"

namespace gunsim {

/// Draws the meshes of a frame: the key light's shadow map, the lit meshes
/// (base colour, metal, rough and emissive under the studio rig; matte ones
/// without looking the map up where the shadow cannot reach) and then the
/// glowing ones, added on top without depth writes. Needs a current context.
class MeshPass {
 public:
  /// Texels along one side of the shadow map.
  static constexpr int kShadowMapSize = 512;

  MeshPass() = default;
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  bool build(std::string& error);
  /// Merges the lit meshes seen from `eye` into one buffer and fits the shadow.
  void prepare(const DrawList& list, const LightRig& rig, glm::vec3 eye);
  /// Renders the shadow map; leaves the framebuffer and viewport changed.
  void drawShadows();
  /// Draws into the bound framebuffer with the camera's `viewProj` from `eye`.
  void drawLit(const LightRig& rig, const glm::mat4& viewProj, glm::vec3 eye);
  void drawGlow(const DrawList& list, const glm::mat4& viewProj, glm::vec3 eye);

 private:
  struct GpuShape {
    GLuint vao = 0;
    GLuint buffers[2] = {0, 0};
    GLsizei count = 0;
  };
  struct LitProgram {
    GlProgram program;
    GLint viewProj = -1, shadowMatrix = -1, eye = -1, shadowMap = -1, lights = -1, shadowInfo = -1;
    bool build(const char* vertex, const char* fragment, std::string& error);
  };

  const GpuShape& shape(const MeshDraw& draw);
  void drawRange(LitProgram& p, const LightRig& rig, const glm::mat4& viewProj, glm::vec3 eye,
                 std::size_t first, std::size_t count);

  LitProgram shiny_, matte_, openMatte_;
  GlProgram glow_, depth_;
  GLint glowModel_ = -1, glowColor_ = -1, glowViewProj_ = -1;
  GLint glowEmissive_ = -1, glowLocalEye_ = -1;
  GLint depthViewProj_ = -1;
  GLuint shadowTexture_ = 0, shadowFbo_ = 0;
  GLuint batchVao_ = 0;
  GLuint batchBuffers_[2] = {0, 0};
  MeshBatch batch_;
  ShadowView shadow_;
  std::vector<PixelRect> rects_;  // where floors and walls look the shadow up
  std::unordered_map<std::uint64_t, GpuShape> shapes_;
};

}  // namespace gunsim
