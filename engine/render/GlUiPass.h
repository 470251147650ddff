#pragma once
// The UI draw lists over the window, clipped by each command's rectangle.
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/render/GlResources.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlUiPass {
 public:
  GlUiPass() = default;
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  bool Create(std::string& error);
  void Draw(const RenderFrame& frame, int screenWidth, int screenHeight, GlResources& res, GlStats& stats);

 private:
  GlProgram ui_;
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  std::vector<engine::DrawVertex> vertices_;
};

}  // namespace engine
