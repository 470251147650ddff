#pragma once
// How a surface looks: a colour, optionally multiplied by a texture, lit by the
// scene's light unless unlit. Alpha below 1 blends with what is behind.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Image.h"

namespace engine {

struct Material {
  glm::vec4 color{1.0f};
  std::shared_ptr<Image> texture;  // null: plain colour
  bool unlit = false;

  static Material Colored(glm::vec4 color) {
    Material m;
    m.color = color;
    return m;
  }
  // 0xRRGGBB, opaque.
  static Material Hex(uint32_t rgb) {
    return Colored({((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f});
  }
};

}  // namespace engine
