/*
 * Keeps the last frame rendered and makes single-colour pictures from the clear colours in it.
 * Render also writes each clearing pass's colour into its target, which is where ReadPixels finds
 * it later.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/render/RenderTarget.h"

namespace engine {

namespace {
uint32_t Pack(glm::vec4 c) {
  // Clamps, then rounds to the nearest byte, red highest: (1, 0.5, 0, 1) packs to 0xFF8000FF.
  auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | b(c.a);
}
}  // namespace

void NullRenderer::Render(const RenderFrame& frame) {
  ++frameCount_;
  last_ = frame;
  for (const CameraPass& p : frame.passes)
    if (p.target && p.clearColor) p.target->lastClearColor = p.clearColorValue;
}

std::shared_ptr<Image> NullRenderer::ReadScreen() {
  // If several window passes clear, the last one wins.
  glm::vec4 colour = last_.windowClearColor;
  for (const CameraPass& p : last_.passes)
    if (!p.target && p.clearColor) colour = p.clearColorValue;
  return Image::Create(Screen::width(), Screen::height(), Pack(colour));
}

std::shared_ptr<Image> NullRenderer::ReadPixels(RenderTarget& target) {
  return ClearPicture(target.width(), target.height(), target.lastClearColor);
}

std::shared_ptr<Image> NullRenderer::ClearPicture(int width, int height, glm::vec4 colour) {
  return Image::Create(width, height, Pack(colour));
}

}  // namespace engine
