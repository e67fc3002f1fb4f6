#pragma once

#include <string>

#include <GLES3/gl3.h>
#include <glm/vec2.hpp>

#include "platform/render/gl_program.h"
#include "platform/render/ui_batch.h"

namespace gunsim {

/// Draws a UiBatch over the frame in drawing order: rounded panels as
/// distance fields, glyphs from the atlas texture, each run of quads of one
/// kind with a program of its own. Needs a current context.
class UiPass {
 public:
  /// What a quad's pixels work out: glyph coverage from the atlas, a glyph's
  /// distance field from the atlas, a rounded panel with a crisp edge or a
  /// soft one (a drop shadow), or a button.
  enum class Kind { coverage, field, panel, softPanel, button };

  UiPass() = default;
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  /// Compiles the shader and uploads the atlas, which must outlive the pass;
  /// sizes the atlas bakes later are uploaded when they are first drawn.
  bool build(const FontAtlas& atlas, std::string& error);
  /// Draws over the bound framebuffer, laid out on a logical screen of `screen` pixels.
  void draw(const UiBatch& batch, glm::vec2 screen);

 private:
  static constexpr int kKinds = 5;
  struct Program {
    GlProgram program;
    GLint screen = -1, atlas = -1;
  };
  Program programs_[kKinds];
  GLuint atlas_ = 0, vao_ = 0;
  const FontAtlas* source_ = nullptr;
  int uploaded_ = 0;
  GLuint buffers_[2] = {0, 0};
};

}  // namespace gunsim
