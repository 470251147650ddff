#pragma once
// The light's depth map: the casters a camera sees, drawn from the light into
// a square map that the scene pass samples for a soft shadow.
#include <epoxy/gl.h>

#include <glm/glm.hpp>

#include "engine/render/GlResources.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlShadowPass {
 public:
  GlShadowPass() = default;
  ~GlShadowPass();
  GlShadowPass(const GlShadowPass&) = delete;
  GlShadowPass& operator=(const GlShadowPass&) = delete;

  // Side of the square map in texels (256..8192); applied at the next Draw.
  void SetSize(int size);
  int size() const { return size_; }

  // Whether the frame's light casts shadows at all.
  static bool Wanted(const RenderFrame& frame);
  // Fits the map to what `pass` sees within `reach` of its eye and draws the
  // casters; returns the light's view-projection for the scene pass.
  glm::mat4 Draw(const RenderFrame& frame, const CameraPass& pass, float reach, GlResources& res,
                 GlStats& stats);
  GLuint map() const { return map_; }

 private:
  void Ensure();
  GLuint fbo_ = 0, map_ = 0;
  int size_ = 1024;
  int allocated_ = 0;
};

}  // namespace engine
