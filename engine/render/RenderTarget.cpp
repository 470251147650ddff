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

}  // namespace engine
