/*
 * Turns two shader sources into a linked GL program. build compiles each stage through compile,
 * links them and keeps only the program's id; a failure frees what was made and puts the driver's
 * log in `error`. Deletion is a GL call too, so the context must outlive the program object.
 */
#include "platform/render/gl_program.h"

#include <vector>

namespace gunsim {

namespace {

GLuint compile(GLenum kind, std::string_view source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.data();
  // The length goes along because a string_view need not end in a zero.
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint size = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
  // One spare byte keeps the text terminated even for a log length of 0.
  std::vector<char> log(static_cast<std::size_t>(size) + 1, '\0');
  glGetShaderInfoLog(shader, size, nullptr, log.data());
  error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

bool GlProgram::build(std::string_view vertex, std::string_view fragment, std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (vs == 0) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders live on until the program is deleted, so both can be released whether or not
  // the link worked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  GLint size = 0;
  glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &size);
  std::vector<char> log(static_cast<std::size_t>(size) + 1, '\0');
  glGetProgramInfoLog(id_, size, nullptr, log.data());
  error = std::string("link: ") + log.data();
  glDeleteProgram(id_);
  id_ = 0;
  return false;
}

}  // namespace gunsim
