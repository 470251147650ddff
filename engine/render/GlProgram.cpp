/*
 * Compiles a vertex and a fragment shader, links them into one program and caches its uniform
 * locations. Build stores the program in id_ only once linking has worked, and uniform lookups
 * depend on that id.
 */
#include "engine/render/GlProgram.h"

#include <fmt/format.h>

namespace engine {

namespace {

// Returns 0 on failure, which is never a valid shader name, and leaves the driver's log in error
// for Build to prefix.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) {
    error = fmt::format("{} vertex shader: {}", name, error);
    return false;
  }
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    error = fmt::format("{} fragment shader: {}", name, error);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here and goes with the program, so no path
  // below has to free it.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = fmt::format("{} program: {}", name, log);
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  return true;
}

GLint GlProgram::operator[](const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // An unknown name gives -1, which is cached too; glUniform calls ignore that location.
  GLint loc = glGetUniformLocation(id_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace engine
