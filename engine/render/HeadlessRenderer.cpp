/*
 * Answers pixel reads from a second, lazily made renderer when there is one, and with a plain
 * clear-colour picture otherwise. Only targetRenderer makes that renderer; the read methods use it
 * if it exists and never start it.
 */
#include "engine/render/HeadlessRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderTarget.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer()
    : HeadlessRenderer([](std::string* error) -> std::unique_ptr<Renderer> {
        auto gl = GlRenderer::CreateOffscreen(error);
        if (!gl) return nullptr;
        // As the window does on software GL.
        gl->drawShadows = !GlRenderer::IsSoftware(gl->description());
        Log::Info("Headless pictures are drawn off screen{}: {}", gl->drawShadows ? "" : ", without shadows",
                  gl->description());
        return gl;
      }) {}

HeadlessRenderer::HeadlessRenderer(Factory factory) : factory_(std::move(factory)) {}

HeadlessRenderer::~HeadlessRenderer() = default;

Renderer* HeadlessRenderer::targetRenderer() {
  if (!tried_) {
    // Set before the factory runs, so a failure is remembered too: no second attempt and no second
    // warning.
    tried_ = true;
    std::string why;
    if (factory_) targets_ = factory_(&why);
    if (!targets_)
      Log::Warning("Headless pictures show only the camera's clear colour: {}",
                   why.empty() ? "no off-screen renderer" : why);
  }
  return targets_.get();
}

std::shared_ptr<Image> HeadlessRenderer::ReadPixels(RenderTarget& target) {
  // A null picture from the renderer falls through to the clear colour, just as a missing renderer
  // does.
  if (targets_)
    if (auto img = targets_->ReadPixels(target)) return img;
  return NullRenderer::ReadPixels(target);
}

void HeadlessRenderer::ReadPixelsAsync(RenderTarget& target, ReadbackDone done) {
  if (!targets_) {
    NullRenderer::ReadPixelsAsync(target, std::move(done));
    return;
  }
  // A target the GL renderer never drew into (nobody read it then) has only its clear colour.
  const int width = target.width(), height = target.height();
  // Size and colour are copied now, so the callback does not touch the target, which may have
  // changed or gone by then.
  const glm::vec4 clear = target.lastClearColor;
  targets_->ReadPixelsAsync(target,
                            [=, done = std::move(done)](std::shared_ptr<Image> pixels, bool bottomRowFirst) {
                              if (pixels)
                                done(std::move(pixels), bottomRowFirst);
                              else
                                done(ClearPicture(width, height, clear), false);
                            });
}

void HeadlessRenderer::FinishReadbacks() {
  if (targets_) targets_->FinishReadbacks();
}

}  // namespace engine
