#pragma once

#include <string>
#include <string_view>

#include <GLES3/gl3.h>

namespace gunsim {

/// A linked GLSL ES 3.00 program; needs a current GLES 3.0 context.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; returns false with the compiler's words in `error`.
  bool build(std::string_view vertex, std::string_view fragment, std::string& error);

  [[nodiscard]] GLuint id() const { return id_; }
  [[nodiscard]] GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

}  // namespace gunsim
