#pragma once
// A picture in memory, RGBA8, rows top to bottom. Textures of materials and
// UI images, glyph atlases and pictures drawn by code are all Images; the
// renderer uploads one again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  uint64_t version = 1;
  std::string name;
  // Set on a render target's picture (RenderTarget::texture()): the renderer
  // shows what was last drawn into that target, and rgba stays empty.
  std::weak_ptr<const void> liveSource;

  static std::shared_ptr<Image> Create(int w, int h, uint32_t fillRgba = 0xffffffffu) {
    auto img = std::make_shared<Image>();
    img->width = w;
    img->height = h;
    img->rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img->rgba.size(); i += 4) {
      img->rgba[i] = (fillRgba >> 24) & 0xff;
      img->rgba[i + 1] = (fillRgba >> 16) & 0xff;
      img->rgba[i + 2] = (fillRgba >> 8) & 0xff;
      img->rgba[i + 3] = fillRgba & 0xff;
    }
    return img;
  }
  uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  void Touch() { ++version; }
};

}  // namespace engine
