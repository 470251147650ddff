#pragma once
// A linked GL shader program with its uniform locations looked up once.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False, with the reason in error, when a shader does not compile or link.
  bool Build(const char* name, const char* vertex, const char* fragment, std::string& error);
  GLuint id() const { return id_; }
  void Use() const { glUseProgram(id_); }
  // Keyed by the literal's address: every name used is a string literal.
  GLint operator[](const char* uniform);

 private:
  GLuint id_ = 0;
  std::unordered_map<const char*, GLint> locations_;
};

}  // namespace engine
