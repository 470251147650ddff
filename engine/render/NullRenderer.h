#pragma once
// The headless renderer: draws nothing, counts frames. With isRecording set it
// asks for the full frame and keeps the last one, so tests can check what would
// have been drawn (culling, overlays, outlines) without a window.
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  bool isRecording = false;

  const char* name() const override { return "null"; }
  bool wantsFrames() const override { return isRecording; }
  void Render(const RenderFrame& frame) override;
  // A picture of the screen size in the window's clear colour.
  std::shared_ptr<Image> ReadScreen() override;
  // A picture of the target's size in its last clear colour.
  std::shared_ptr<Image> ReadPixels(RenderTarget& target) override;

  // A picture of that size in that colour.
  static std::shared_ptr<Image> ClearPicture(int width, int height, glm::vec4 colour);

  // Counted even while not recording (the RenderSystem reports skipped frames).
  void CountFrame() { ++frameCount_; }
  const RenderFrame& lastFrame() const { return last_; }

 private:
  RenderFrame last_;
};

}  // namespace engine
