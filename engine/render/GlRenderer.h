#pragma once
// The OpenGL 3.3 core renderer. Needs the window's context current (Window.h)
// when created, when drawing and when destroyed.
//
// Per camera pass: opaque items near to far, then see-through
// ones (colour alpha below 1) far to near, then the outlines: a band of the
// outline colour around each outlined item's whole silhouette, seen through
// whatever stands in front (the highlight says "this one"). Surfaces are
// flat-shaded per triangle: the low-poly look needs no smooth normals.
// One directional light with a soft shadow map, and a sky/ground ambient.
// The UI draw lists go over the window last.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class GlRenderer : public Renderer {
 public:
  // Null, with the reason in *error, when a shader does not build.
  static std::unique_ptr<GlRenderer> Create(std::string* error = nullptr);
  ~GlRenderer() override;

  const char* name() const override { return "gl"; }
  void Render(const RenderFrame& frame) override;
  // The window's back buffer after the last Render (before the swap), opaque.
  std::shared_ptr<Image> ReadScreen() override;
  // Null when this renderer never drew into the target.
  std::shared_ptr<Image> ReadPixels(RenderTarget& target) override;

  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;  // items outside their camera's view
    int glErrors = 0;  // GL errors raised while drawing the frame (a bug if ever non-zero)
  };
  const Stats& lastStats() const { return stats_; }
  // Blocks until everything drawn so far is done (for timing).
  void Finish();

  // Side of the square shadow map in texels (256..8192).
  void SetShadowMapSize(int size);
  // How far from the main camera shadows are drawn, in world units.
  float shadowDistance = 40.0f;

 private:
  GlRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Stats stats_;
  bool reportedGlError_ = false;
};

}  // namespace engine
