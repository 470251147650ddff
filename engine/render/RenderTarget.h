#pragma once
// An offscreen picture a camera draws into (camera.targetTexture), W x H pixels.
//
//   auto target = engine::RenderTarget::Create(640, 360);
//   movieCamera.targetTexture = target;
//   ... after a frame ...
//   std::shared_ptr<engine::Image> frame = target->ReadPixels();   // 640 x 360, top row first
//
// `rendered` fires after each frame drawn into it (a recorder reads it there).
// Shown as a texture (texture()) it is lit and shadowed as the window's camera
// is; the highlight outline is never drawn into it.
#include <functional>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Event.h"
#include "engine/core/Image.h"

namespace engine {

class RenderTarget : public CameraTarget, public std::enable_shared_from_this<RenderTarget> {
 public:
  // Sizes are clamped to 1..8192.
  static std::shared_ptr<RenderTarget> Create(int width, int height);
  RenderTarget(int width, int height);

  int width() const override { return width_; }
  int height() const override { return height_; }

  // What was last drawn into it, read back through the current renderer. Before
  // anything is drawn, or without a renderer, a black picture of the right size.
  std::shared_ptr<Image> ReadPixels();
  // The same without waiting for the GPU (see Renderer::ReadPixelsAsync).
  void ReadPixelsAsync(std::function<void(std::shared_ptr<Image> pixels, bool bottomRowFirst)> done);

  // The target as a picture that a UI image or a material shows: always what
  // was last drawn into it (black before that). The same Image every call.
  // A camera never sees its own target: drawing into it, that picture is white.
  const std::shared_ptr<Image>& texture();

  // Frames drawn into it so far.
  int frameCount() const { return frameCount_; }
  Event<RenderTarget&> rendered;
  // Set by a reader that needs only some frames (a recording on the game's
  // clock): false this frame lets a renderer without a window skip drawing it.
  std::function<bool()> isPictureWanted;

  // For the renderer: the colour it last cleared to (the null renderer's picture).
  glm::vec4 lastClearColor{0, 0, 0, 1};
  void MarkRendered() {
    ++frameCount_;
    rendered.Invoke(*this);
  }

 private:
  int width_, height_;
  int frameCount_ = 0;
  std::shared_ptr<Image> texture_;
};

}  // namespace engine
