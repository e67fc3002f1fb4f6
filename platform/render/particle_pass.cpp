/*
 * Turns the particles of the listed emitters into camera-facing squares and draws them with a
 * single blended call. build() must succeed once, with a context current, before draw(). Each
 * draw() takes the camera's axes and position from its world matrix, has buildParticleQuads() sort
 * and expand the particles, then uploads vertices and indices afresh. Four vertices in a fixed
 * order make one square, and the index pattern relies on that.
 */
#include "platform/render/particle_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/particle_emitter.h"

namespace gunsim {

namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The falloff is 1 in the centre, 0.75 halfway to a side and 0 from the inscribed circle outward,
// which hides the square's corners. The colour is multiplied by alpha here, so the blend function
// must take the source at full weight.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 outColor;
void main() {
  float a = vColor.a * max(1.0 - dot(vCorner, vCorner), 0.0);
  outColor = vec4(vColor.rgb * a, a);
}
)";

// Clamping first keeps the value within a byte; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void buildParticleQuads(const DrawList& list, glm::vec3 eye, glm::vec3 right, glm::vec3 up,
                        std::vector<ParticleVertex>& out,
                        std::vector<std::pair<float, const Particle*>>& order) {
  out.clear();
  order.clear();
  for (const ParticleEmitter* e : list.emitters) {
    for (const Particle& p : e->particles()) {
      if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
      const glm::vec3 d = p.position - eye;
      // The squared distance sorts the same way as the distance and saves a root. The pointers
      // lead into the emitters' own storage, so they hold only while those particles stay
      // unchanged.
      order.emplace_back(glm::dot(d, d), &p);
    }
  }
  std::sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [distance, p] : order) {
    // Corners run from -1 to 1 and size is a diameter, hence the half.
    const glm::vec3 r = right * (p->size * 0.5f), u = up * (p->size * 0.5f);
    ParticleVertex v;
    for (int i = 0; i < 4; ++i) v.color[i] = toByte(p->color[i]);
    for (const glm::vec2 c :
         {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
      v.position = p->position + r * c.x + u * c.y;
      v.corner = c;
      out.push_back(v);
    }
  }
}

ParticlePass::~ParticlePass() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(2, buffers_);
}

bool ParticlePass::build(std::string& error) {
  if (!program_.build(kVertex, kFragment, error)) return false;
  viewProj_ = program_.uniform("uViewProj");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(2, buffers_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  // The vertex array remembers this element buffer binding, so draw() need not bind it again. It
  // does not remember the GL_ARRAY_BUFFER binding, which draw() has to restore before uploading.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(ParticleVertex));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(ParticleVertex, corner)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        at(offsetof(ParticleVertex, color)));
  glBindVertexArray(0);
  return true;
}

void ParticlePass::draw(const DrawList& list, const glm::mat4& viewProj,
                        const glm::mat4& cameraWorld) {
  if (list.emitters.empty()) return;
  // Normalising takes any scale out of the camera's matrix, which would otherwise resize the
  // particles.
  const glm::vec3 right = glm::normalize(glm::vec3(cameraWorld[0]));
  const glm::vec3 up = glm::normalize(glm::vec3(cameraWorld[1]));
  buildParticleQuads(list, glm::vec3(cameraWorld[3]), right, up, vertices_, order_);
  if (vertices_.empty()) return;
  const std::size_t quads = vertices_.size() / 4;
  // The indices follow the same pattern in every frame, so the list only grows and is reused. The
  // second square starts at vertex 4 and adds 4, 5, 6, 4, 6, 7.
  while (indices_.size() < quads * 6) {
    const auto first = static_cast<std::uint32_t>(indices_.size() / 6 * 4);
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(ParticleVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 6 * sizeof(std::uint32_t)),
               indices_.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Depth writes must come back on, because glClear obeys the mask and would leave the old depth
  // in place.
  glDepthMask(GL_TRUE);
}

}  // namespace gunsim
