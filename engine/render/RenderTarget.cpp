/*
 * Holds the size, frame count and shared image of an offscreen target, while the pixels come from
 * the current renderer. MarkRendered raises frameCount_, and until it is above zero both reads
 * answer in opaque black without asking the renderer.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"

namespace engine {

RenderTarget::RenderTarget(int width, int height)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)) {}

std::shared_ptr<RenderTarget> RenderTarget::Create(int width, int height) {
  return std::make_shared<RenderTarget>(width, height);
}

std::shared_ptr<Image> RenderTarget::ReadPixels() {
  if (RenderSystem* rs = RenderSystem::Current(); rs && frameCount_ > 0)
    if (auto img = rs->renderer().ReadPixels(*this)) return img;
  return Image::Create(width_, height_, 0x000000ffu);
}

void RenderTarget::ReadPixelsAsync(std::function<void(std::shared_ptr<Image>, bool)> done) {
  RenderSystem* rs = RenderSystem::Current();
  if (rs && frameCount_ > 0) {
    rs->renderer().ReadPixelsAsync(*this, std::move(done));
    return;
  }
  // Here done runs before this call returns; false says the top row comes first.
  done(Image::Create(width_, height_, 0x000000ffu), false);
}

const std::shared_ptr<Image>& RenderTarget::texture() {
  if (!texture_) {
    texture_ = std::make_shared<Image>();
    texture_->width = width_;
    texture_->height = height_;
    texture_->name = "render target";
    // shared_from_this needs a shared_ptr owner, which Create provides.
    texture_->liveSource = std::static_pointer_cast<const void>(shared_from_this());
  }
  return texture_;
}

}  // namespace engine
