/*
 * Draws a frame's meshes in three stages: the key light's shadow map, the lit parts, then the
 * additive glow. prepare fits the shadow and uploads the merged batch; drawShadows and drawLit
 * draw ranges of that buffer, using the fit and counts it left behind. drawGlow instead draws each
 * mesh from its own cached GPU shape. drawShadows leaves the shadow map's framebuffer and viewport
 * set, so the caller must set its own before drawLit.
 */
#include "platform/render/mesh_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/mesh.h"
#include "platform/render/mesh_shaders.h"
#include "platform/render/shadow_reach.h"

namespace gunsim {

namespace {

// drawRange uploads the rig as one block from its first member, so the order of the fields matters
// and padding would shift the lights.
static_assert(sizeof(LightRig) == 8 * sizeof(glm::vec3), "the rig goes to the shader as vec3[8]");

// The sign of the determinant reveals a mirror: a scale of (-1, 1, 1) gives -1.
void setModel(GLint model, const glm::mat4& m) {
  glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(m));
  // A mirrored part turns its triangles over.
  glFrontFace(glm::determinant(glm::mat3(m)) < 0.0f ? GL_CW : GL_CCW);
}

}  // namespace

MeshPass::~MeshPass() {
  // These are GL calls, so the pass has to be destroyed before its context.
  for (auto& [key, s] : shapes_) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(2, s.buffers);
  }
  if (batchVao_ != 0) glDeleteVertexArrays(1, &batchVao_);
  glDeleteBuffers(2, batchBuffers_);
  if (shadowFbo_ != 0) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_ != 0) glDeleteTextures(1, &shadowTexture_);
}

// A uniform the program does not use gets location -1, which glUniform calls ignore; drawRange can
// therefore set the same uniforms for every lit program.
bool MeshPass::LitProgram::build(const char* vertex, const char* fragment, std::string& error) {
  if (!program.build(vertex, fragment, error)) return false;
  viewProj = program.uniform("uViewProj");
  shadowMatrix = program.uniform("uShadowMatrix");
  eye = program.uniform("uEye");
  shadowMap = program.uniform("uShadowMap");
  lights = program.uniform("uLights");
  shadowInfo = program.uniform("uShadowInfo");
  return true;
}

bool MeshPass::build(std::string& error) {
  using namespace mesh_shaders;
  if (!shiny_.build(kLitVertex, kLitFragment, error) ||
      !matte_.build(kMatteVertex, kMatteFragment, error) ||
      !openMatte_.build(kMatteVertex, kOpenMatteFragment, error) ||
      !glow_.build(kGlowVertex, kGlowFragment, error) ||
      !depth_.build(kDepthVertex, kDepthFragment, error)) {
    return false;
  }
  glowModel_ = glow_.uniform("uModel");
  glowColor_ = glow_.uniform("uColor");
  glowViewProj_ = glow_.uniform("uViewProj");
  glowEmissive_ = glow_.uniform("uEmissive");
  glowLocalEye_ = glow_.uniform("uLocalEye");
  depthViewProj_ = depth_.uniform("uViewProj");

  glGenVertexArrays(1, &batchVao_);
  glGenBuffers(2, batchBuffers_);
  glBindVertexArray(batchVao_);
  glBindBuffer(GL_ARRAY_BUFFER, batchBuffers_[0]);
  // The vertex array records this binding, so prepare can fill the index buffer after binding only
  // batchVao_.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchBuffers_[1]);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(LitVertex));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(LitVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(LitVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, kStride, at(offsetof(LitVertex, occlusion)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(LitVertex, base)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(LitVertex, material)));
  glBindVertexArray(0);

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns how much of a reference depth passes the test, and linear
  // filtering blends those results instead of raw depths.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Unbound on failure too, so later drawing is not left aimed at the map.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) error = "the shadow map framebuffer is incomplete";
  return complete;
}

// Returns the GPU copy of a shape, uploaded when its key is first seen and kept until the pass is
// destroyed. Its indices are 16-bit, which the GL_UNSIGNED_SHORT in drawGlow must match.
const MeshPass::GpuShape& MeshPass::shape(const MeshDraw& draw) {
  const std::uint64_t key = draw.key;
  if (auto found = shapes_.find(key); found != shapes_.end()) return found->second;
  const ShapeGeometry g = makeShape(draw.shape, draw.form);
  GpuShape s;
  s.count = static_cast<GLsizei>(g.indices.size());
  glGenVertexArrays(1, &s.vao);
  glGenBuffers(2, s.buffers);
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(ShapeVertex)),
               g.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(g.indices.size() * sizeof(std::uint16_t)), g.indices.data(),
               GL_STATIC_DRAW);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(ShapeVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(ShapeVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(ShapeVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(ShapeVertex, occlusion)));
  glBindVertexArray(0);
  return shapes_.emplace(key, s).first->second;
}

void MeshPass::prepare(const DrawList& list, const LightRig& rig, glm::vec3 eye) {
  // The fit comes first because the batch groups matte parts by whether this shadow reaches them.
  shadow_ = fitShadow(list.lit, eye, rig.keyToward, kShadowMapSize);
  batch_.build(list, eye, shadow_);
  // The buffers keep their old contents here, but nothing draws them: the batch's counts are all
  // 0.
  if (batch_.indices.empty()) return;
  glBindVertexArray(batchVao_);
  glBindBuffer(GL_ARRAY_BUFFER, batchBuffers_[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.vertices.size() * sizeof(LitVertex)),
               batch_.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(batch_.indices.size() * sizeof(std::uint32_t)),
               batch_.indices.data(), GL_STREAM_DRAW);
  glBindVertexArray(0);
}

void MeshPass::drawShadows() {
  if (!shadow_.enabled) return;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  // glClear leaves depth untouched while the depth mask is off.
  glDepthMask(GL_TRUE);
  // Cleared even without casters, or the previous view's shadows would remain in the map.
  glClear(GL_DEPTH_BUFFER_BIT);
  if (batch_.casterCount == 0) return;
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light, more on steep faces, so that surfaces do not shadow
  // themselves.
  glPolygonOffset(1.5f, 2.0f);
  glDisable(GL_CULL_FACE);
  depth_.use();
  glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, glm::value_ptr(shadow_.lightViewProj));
  glBindVertexArray(batchVao_);
  // Casters follow the four lit groups. The sum counts indices and becomes bytes below: 57 gives
  // offset 228.
  const std::size_t first =
      batch_.shinyCount + batch_.matteCount + batch_.broadCount + batch_.openMatteCount;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch_.casterCount), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void MeshPass::drawLit(const LightRig& rig, const glm::mat4& viewProj, glm::vec3 eye) {
  glEnable(GL_DEPTH_TEST);
  // GL_LESS refuses an equal depth, which the last draw below relies on.
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // Shiny parts first: floors and walls behind them then skip hidden pixels.
  drawRange(shiny_, rig, viewProj, eye, 0, batch_.shinyCount);
  // With 30 shiny, 12 matte, 6 broad and 9 open indices, matte starts at 30 and broad at 42.
  // `first` then stays at 42, so the last draw covers 15 indices, broad and open together.
  std::size_t first = batch_.shinyCount;
  drawRange(matte_, rig, viewProj, eye, first, batch_.matteCount);
  first += batch_.matteCount;
  // A software rasteriser pays for a shadow lookup on every pixel, whatever a
  // branch around it says: floors and walls look it up only in the rectangles
  // of the screen where they meet the map's square, and take the same colour
  // without it everywhere else, where the lookup would find nothing.
  if (batch_.broadCount > 0) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    shadowRects(batch_.vertices, batch_.indices, first, batch_.broadCount, shadow_, viewProj, eye,
                {viewport[2], viewport[3]}, rects_);
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& r : rects_) {
      // The whole broad range is drawn for each rectangle and the scissor cuts it down. glScissor
      // counts from the framebuffer's corner, so the viewport's is added: 100 + 10 gives 110.
      glScissor(viewport[0] + r.x, viewport[1] + r.y, r.width, r.height);
      drawRange(matte_, rig, viewProj, eye, first, batch_.broadCount);
    }
    // Left on, the scissor would also cut the draw below and later clears.
    glDisable(GL_SCISSOR_TEST);
  }
  // Their pixels drawn above keep their colour: the same depth again fails.
  drawRange(openMatte_, rig, viewProj, eye, first, batch_.broadCount + batch_.openMatteCount);
}

// Draws `count` indices starting at index `first` with one lit program. Uniforms belong to a
// program, so they are set again for whichever one is passed in.
void MeshPass::drawRange(LitProgram& p, const LightRig& rig, const glm::mat4& viewProj,
                         glm::vec3 eye, std::size_t first, std::size_t count) {
  if (count == 0) return;
  p.program.use();
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow_.lightViewProj));
  glUniform3fv(p.eye, 1, glm::value_ptr(eye));
  glUniform3fv(p.lights, 8, glm::value_ptr(rig.keyToward));
  // Half a texel of depth, on top of the slope offset the map was drawn with.
  const float bias = shadow_.enabled ? 0.5f * shadow_.texelWorld / shadow_.depthRange : 0.0f;
  // A texel of 0.02 units over a depth range of 10 gives a bias of 0.5 * 0.02 / 10 = 0.001.
  // Without a shadow the second value and the bias are both 0.
  glUniform4f(p.shadowInfo, 1.0f / kShadowMapSize, shadow_.enabled ? 1.0f : 0.0f,
              shadow_.texelWorld, bias);
  glUniform1i(p.shadowMap, 0);
  glBindVertexArray(batchVao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
  glBindVertexArray(0);
}

// Adds glowing meshes to the picture, one draw each. Addition does not depend on order, so the
// list needs no sorting, but drawLit must have run for solid parts to hide the glows behind them.
void MeshPass::drawGlow(const DrawList& list, const glm::mat4& viewProj, glm::vec3 eye) {
  if (list.glow.empty()) return;
  glEnable(GL_DEPTH_TEST);
  // Depth is tested but not written, so one glow cannot hide another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glow_.use();
  glUniformMatrix4fv(glowViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  for (const MeshDraw& d : list.glow) {
    const GpuShape& s = shape(d);
    setModel(glowModel_, d.model);
    glUniform4fv(glowColor_, 1, glm::value_ptr(d.mesh->color));
    glUniform1f(glowEmissive_, d.mesh->emissive);
    // Takes the eye into the mesh's own space, then doubles it. For a model that only shifts by
    // (0, 0, 3), an eye at (0, 0, 5) becomes (0, 0, 2), then (0, 0, 4).
    const glm::vec3 localEye = glm::vec3(glm::inverse(d.model) * glm::vec4(eye, 1.0f)) * 2.0f;
    glUniform3fv(glowLocalEye_, 1, glm::value_ptr(localEye));
    glBindVertexArray(s.vao);
    glDrawElements(GL_TRIANGLES, s.count, GL_UNSIGNED_SHORT, nullptr);
  }
  // A mirrored mesh may have left GL_CW set. The depth mask goes back on because later depth
  // clears depend on it.
  glFrontFace(GL_CCW);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace gunsim
