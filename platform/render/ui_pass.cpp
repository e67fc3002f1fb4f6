/*
 * Draws the batch with five variants of one fragment shader, so that each kind of quad pays only
 * for its own work. build() compiles them, uploads the atlas and records the vertex layout; it
 * must succeed before draw() is called. draw() refreshes the atlas texture if its revision has
 * moved on, sends the whole batch to the buffers, then walks the quads in order and issues one
 * call for each run of the same kind. Order matters more than fewer calls here, since the quads
 * are blended over one another.
 */
#include "platform/render/ui_pass.h"

#include <cstddef>
#include <string>

namespace gunsim {

namespace {

// Maps logical pixels with y down to clip space with y up: on a screen 720 high, y 0 becomes 1 and
// y 720 becomes -1. The other values pass through, and the shader's `#version` has to stay the
// first thing in the string.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec3 aShape;  // radius, softness, mode
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vColor;
out vec3 vShape;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vHalf = aHalf;
  vColor = aColor;
  vShape = aShape;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One program for each kind of quad, chosen by KIND (see Kind): a software
// rasteriser works through every branch of a shader on every pixel, so a
// glyph need not pay for a button's rim, nor a panel for an atlas lookup or
// a soft edge.
constexpr const char* kFragment = R"(
precision highp float;
in vec2 vUv;
in vec2 vLocal;
in vec2 vHalf;
in vec4 vColor;
in vec3 vShape;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
  float mode = vShape.z;
  vec3 rgb = vColor.rgb;
  float alpha;
#if KIND == 0
  alpha = texture(uAtlas, vUv).r;
#elif KIND == 1
  float d = texture(uAtlas, vUv).r;
  float w = fwidth(d) * (mode > 1.5 ? 3.0 : 0.75);
  alpha = smoothstep(0.5 - w, 0.5 + w, d);
#else
  float r = vShape.x;
  vec2 q = abs(vLocal) - (vHalf - r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
#if KIND == 2
  float px = max(length(fwidth(vLocal)), 1e-3);
  alpha = clamp(0.5 - d / px, 0.0, 1.0);
#elif KIND == 3
  alpha = 1.0 - smoothstep(-vShape.y, vShape.y, d);
#else
  if (vShape.y > 0.0) {
    alpha = 1.0 - smoothstep(-vShape.y, vShape.y, d);
  } else {
    float px = max(length(fwidth(vLocal)), 1e-3);
    alpha = clamp(0.5 - d / px, 0.0, 1.0);
  }
  // A button: lit from above, with a thin light rim along its top edge.
  float t = clamp(vLocal.y / max(vHalf.y, 1.0), -1.0, 1.0);
  rgb *= 1.12 - 0.2 * (t * 0.5 + 0.5);
  float px = max(length(fwidth(vLocal)), 1e-3);
  float rim = (1.0 - smoothstep(0.0, 2.0 * px, abs(d + 1.5 * px))) * step(t, 0.0);
  rgb = mix(rgb, vec3(1.0), rim * 0.25);
#endif
#endif
  alpha *= vColor.a;
  outColor = vec4(rgb * alpha, alpha);
}
)";

// The values of Kind, in order, are the KIND numbers tested in the fragment shader, so the two
// must change together. A quad's corners share mode and softness, so one corner is enough to tell
// its kind.
UiPass::Kind kindOf(const UiVertex& v) {
  switch (static_cast<int>(v.mode)) {
    case UiBatch::kBitmapGlyph:
    case UiBatch::kBitmapShadow:
      return UiPass::Kind::coverage;
    case UiBatch::kGlyph:
    case UiBatch::kGlyphShadow:
      // Glyph and shadow share a program; the shader reads the mode again and widens the edge ramp
      // from 0.75 to 3 for a shadow.
      return UiPass::Kind::field;
    case UiBatch::kPanel:
      // A crisp edge needs its own variant, because smoothstep is undefined when its two limits
      // are equal, as they would be at softness 0.
      return v.softness > 0.0f ? UiPass::Kind::softPanel : UiPass::Kind::panel;
    default:
      return UiPass::Kind::button;
  }
}

}  // namespace

UiPass::~UiPass() {
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  // Needs no check, as GL ignores buffer name 0.
  glDeleteBuffers(2, buffers_);
  if (atlas_ != 0) glDeleteTextures(1, &atlas_);
}

bool UiPass::build(const FontAtlas& atlas, std::string& error) {
  for (int kind = 0; kind < kKinds; ++kind) {
    // `#version` must come first and KIND must be defined before the first `#if`, so both are put
    // in front of the shared source.
    const std::string fragment =
        "#version 300 es\n#define KIND " + std::to_string(kind) + "\n" + kFragment;
    Program& p = programs_[kind];
    if (!p.program.build(kVertex, fragment, error)) return false;
    p.screen = p.program.uniform("uScreen");
    // The panel and button variants do not read the atlas, so this may be -1, a location
    // glUniform1i ignores.
    p.atlas = p.program.uniform("uAtlas");
  }

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // The pixels are single bytes in rows without padding; the default alignment of 4 would misread
  // a width that is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, FontAtlas::kHeight, 0, GL_RED,
               GL_UNSIGNED_BYTE, atlas.pixels().data());
  source_ = &atlas;
  uploaded_ = atlas.revision();
  // The default minifying filter wants mipmaps, and without them the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(2, buffers_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  // The vertex array remembers this binding but not the GL_ARRAY_BUFFER one, which is why draw()
  // binds only the vertex buffer again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(UiVertex));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(UiVertex, local)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(UiVertex, half)));
  glEnableVertexAttribArray(4);
  // Normalised, so that byte 255 reaches the shader as 1.0.
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, at(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(5);
  // Reads radius, softness and mode as one vec3, so the three must stay next to each other in
  // UiVertex.
  glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(UiVertex, radius)));
  glBindVertexArray(0);
  return true;
}

void UiPass::draw(const UiBatch& batch, glm::vec2 screen) {
  if (batch.indices.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // The corners run clockwise on the screen, which GL takes for a back face by default.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader has already multiplied its colour by alpha, so the source factor is one.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  if (source_->revision() != uploaded_) {
    // Text of a size not drawn before was baked while the batch was built.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kWidth, FontAtlas::kHeight, GL_RED,
                    GL_UNSIGNED_BYTE, source_->pixels().data());
    uploaded_ = source_->revision();
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(UiVertex)),
               batch.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(batch.indices.size() * sizeof(std::uint32_t)),
               batch.indices.data(), GL_STREAM_DRAW);
  // Quads in drawing order, each run of one kind with its own program.
  constexpr std::size_t kQuadCorners = 4, kQuadIndices = 6;
  const std::size_t quads = batch.indices.size() / kQuadIndices;
  for (std::size_t first = 0; first < quads;) {
    const Kind kind = kindOf(batch.vertices[first * kQuadCorners]);
    std::size_t end = first + 1;
    while (end < quads && kindOf(batch.vertices[end * kQuadCorners]) == kind) ++end;
    const Program& p = programs_[static_cast<int>(kind)];
    p.program.use();
    glUniform2f(p.screen, screen.x, screen.y);
    glUniform1i(p.atlas, 0);
    // For a run from quad 3 up to quad 5, this draws 12 indices starting at index 18, which is
    // byte 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * kQuadIndices),
                   GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * kQuadIndices * sizeof(std::uint32_t)));
    first = end;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Clearing the depth buffer obeys this mask, so it has to be on again before the next clear. The
  // depth test and face culling stay off.
  glDepthMask(GL_TRUE);
}

}  // namespace gunsim
