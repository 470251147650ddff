#pragma once
// An OpenGL 3.3 core context with no window and no display: EGL's surfaceless
// platform (Mesa), on the GPU's render node or Mesa's software rasterizer.
// Headless runs draw render targets with it (GlRenderer::CreateOffscreen);
// there is no window framebuffer, only framebuffer objects.
//
//   std::string why;
//   auto context = engine::OffscreenContext::Create(&why);   // null, with a reason, when there is no EGL
//   context->MakeCurrent();                                    // before any GL call
//
// Main thread only, like the rest of the renderer.
#include <memory>
#include <string>

namespace engine {

class OffscreenContext {
 public:
  static std::unique_ptr<OffscreenContext> Create(std::string* error = nullptr);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Makes it the thread's current context (another one, a window's, may have
  // been made current since); false when EGL refuses.
  bool MakeCurrent();
  // "OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe (...)"
  const std::string& description() const { return description_; }

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  std::string description_;
};

}  // namespace engine
