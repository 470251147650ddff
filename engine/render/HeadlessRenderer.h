#pragma once
// The headless renderer of the game's runs and tests: the null renderer (no
// window, nothing drawn, frames counted), except that a render target someone
// reads, a recording's, is really drawn into with OpenGL off screen
// (GlRenderer::CreateOffscreen), so headless movies show the scene. The GL
// renderer is made the first time such a target is drawn; where there is no
// GL, one warning says so and the targets keep the camera's clear colour.
// Runs that read no target never start GL and cost what the null renderer does.
//
//   runtime.Get<engine::RenderSystem>().SetRenderer(std::make_unique<engine::HeadlessRenderer>());
#include <functional>
#include <memory>
#include <string>

#include "engine/render/NullRenderer.h"

namespace engine {

class HeadlessRenderer : public NullRenderer {
 public:
  // Makes the renderer of the targets; null, with the reason, when it cannot.
  using Factory = std::function<std::unique_ptr<Renderer>(std::string* error)>;
  HeadlessRenderer();  // the off-screen GL renderer
  explicit HeadlessRenderer(Factory factory);
  ~HeadlessRenderer() override;

  const char* name() const override { return "headless"; }
  Renderer* targetRenderer() override;
  std::shared_ptr<Image> ReadPixels(RenderTarget& target) override;
  void ReadPixelsAsync(RenderTarget& target, ReadbackDone done) override;
  void FinishReadbacks() override;

 private:
  Factory factory_;
  std::unique_ptr<Renderer> targets_;
  bool tried_ = false;
};

}  // namespace engine
