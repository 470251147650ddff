#pragma once
// The OpenGL 3.3 core renderer. Needs the window's context current (Window.h)
// when created, when drawing and when destroyed.
//
// A frame is a sequence of passes over shared resources (GlResources.h):
//   per camera:    GlShadowPass (the light's depth map, fitted to what this
//                  camera sees), GlScenePass (opaque near to far, see-through
//                  far to near, flat-shaded, lit and shadowed), then
//                  GlOutlinePass into the window only (never into a target)
//   GlUiPass       the UI draw lists over the window, last
// One directional light with a soft shadow map, and a sky/ground ambient.
#include <memory>
#include <string>

#include "engine/render/GlStats.h"
#include "engine/render/Renderer.h"

namespace engine {

class OffscreenContext;

class GlRenderer : public Renderer {
 public:
  // Null, with the reason in *error, when a shader does not build.
  static std::unique_ptr<GlRenderer> Create(std::string* error = nullptr);
  // A renderer with its own windowless context (OffscreenContext.h): it draws
  // the passes into render targets and leaves out the window's (and the UI).
  // Null, with the reason, where there is no such context.
  static std::unique_ptr<GlRenderer> CreateOffscreen(std::string* error = nullptr);
  ~GlRenderer() override;

  const char* name() const override { return "gl"; }
  // The driver, for the off-screen renderer; empty for a window's (Window.h has it).
  const std::string& description() const { return description_; }
  void Render(const RenderFrame& frame) override;
  // The window's back buffer after the last Render (before the swap), opaque.
  std::shared_ptr<Image> ReadScreen() override;
  // Null when this renderer never drew into the target.
  std::shared_ptr<Image> ReadPixels(RenderTarget& target) override;
  // Through pixel buffers: frame N is read while N+1 is drawn, and arrives at
  // a later Render (GlReadbacks.h).
  void ReadPixelsAsync(RenderTarget& target, ReadbackDone done) override;
  void FinishReadbacks() override;

  using Stats = GlStats;
  const Stats& lastStats() const { return stats_; }
  // Blocks until everything drawn so far is done (for timing).
  void Finish();

  // Side of the square shadow map in texels (256..8192).
  void SetShadowMapSize(int size);
  // How far from the main camera shadows are drawn, in world units.
  float shadowDistance = 40.0f;
  // Off: no shadow map whatever the frame asks (software GL cannot afford it).
  bool drawShadows = true;
  // Mesa's software rasterizers (llvmpipe, softpipe) by the driver's description.
  static bool IsSoftware(const std::string& description);

 private:
  GlRenderer();
  void MakeCurrent();
  // A target drawn earlier in the frame, fitted to the window.
  void ShowPicture(const RenderTarget& picture, int width, int height);
  // Before impl_: the GL objects go while their context still exists.
  std::unique_ptr<OffscreenContext> offscreen_;
  std::string description_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Stats stats_;
  bool reportedGlError_ = false;
};

}  // namespace engine
