#pragma once

#include <string>

#include <GLES3/gl3.h>
#include <glm/vec3.hpp>

#include "platform/render/gl_program.h"

namespace gunsim {

/// Fills the frame behind the scene: the camera's background colour as a soft
/// studio gradient, lighter above, darker below and toward the corners. Drawn
/// at the far plane after the meshes, so that it shades only what they left.
class BackdropPass {
 public:
  BackdropPass() = default;
  ~BackdropPass();
  BackdropPass(const BackdropPass&) = delete;
  BackdropPass& operator=(const BackdropPass&) = delete;

  bool build(std::string& error);
  void draw(glm::vec3 background);

 private:
  GlProgram program_;
  GLint color_ = -1;
  GLuint vao_ = 0, buffer_ = 0;
  GLsizei count_ = 0;
};

}  // namespace gunsim
