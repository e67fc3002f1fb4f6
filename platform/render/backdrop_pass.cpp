/*
 * Draws a full-screen gradient from a small grid of triangles. build() has to succeed, with a GL
 * context current, before draw(): it links the shaders, finds the colour uniform and uploads the
 * grid, after which draw() only sets the colour and issues one call. draw() leaves depth testing
 * on and blending and culling off, but puts the depth mask and depth function back.
 */
#include "platform/render/backdrop_pass.h"

#include <vector>

namespace gunsim {

namespace {

// The colour is worked out at the corners of a coarse grid and blended across
// it: a software rasteriser pays for every operation a pixel does.
constexpr int kCells = 4;

// Setting z and w both to 1 gives a depth of exactly 1.0, the far plane. At a screen corner the
// dot product is 0.5, so the colour is multiplied by 0.725.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
uniform vec3 uColor;
out vec3 vColor;
void main() {
  vec2 uv = aPosition * 0.5 + 0.5;
  vec3 top = uColor * 1.45 + 0.015;
  vec3 bottom = uColor * 0.55;
  vec2 fromCentre = uv - 0.5;
  vColor = mix(bottom, top, smoothstep(0.0, 1.0, uv.y)) * (1.0 - 0.55 * dot(fromCentre, fromCentre));
  gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)";

}  // namespace

BackdropPass::~BackdropPass() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

bool BackdropPass::build(std::string& error) {
  if (!program_.build(kVertex, kFragment, error)) return false;
  color_ = program_.uniform("uColor");
  std::vector<float> grid;
  // Maps 0..kCells to clip space -1..1: index 1 gives -0.5.
  const auto at = [](int i) { return -1.0f + 2.0f * static_cast<float>(i) / kCells; };
  for (int y = 0; y < kCells; ++y) {
    for (int x = 0; x < kCells; ++x) {
      const float x0 = at(x), x1 = at(x + 1), y0 = at(y), y1 = at(y + 1);
      grid.insert(grid.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
  }
  // Two floats make a vertex: 16 cells of 6 vertices are 192 floats, so 96.
  count_ = static_cast<GLsizei>(grid.size() / 2);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
  return true;
}

void BackdropPass::draw(glm::vec3 background) {
  // At the far plane, drawn after the meshes: only pixels they left are shaded.
  glEnable(GL_DEPTH_TEST);
  // The grid's depth equals a buffer cleared to 1.0, which GL_LESS would reject.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  program_.use();
  glUniform3f(color_, background.r, background.g, background.b);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, count_);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace gunsim
