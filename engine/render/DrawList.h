#pragma once
// What the UI (and the touch controls) hand the renderer each frame: textured, coloured triangles in
// window pixels (origin top left, y down), in drawing order. A command with
// no image draws plain colour. Clip rectangles come from scroll views.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Image.h"

namespace engine {

struct DrawVertex {
  glm::vec2 position;  // window pixels
  glm::vec2 uv;
  glm::vec4 color;  // multiplied with the texture
};

struct DrawCommand {
  std::shared_ptr<engine::Image> image;  // null: plain colour
  glm::vec4 clip{0, 0, 1e9f, 1e9f};      // x, y, width, height in window pixels
  std::vector<DrawVertex> vertices;      // triangles, three per face
};

struct DrawList {
  std::vector<DrawCommand> commands;
  void Clear() { commands.clear(); }
};

}  // namespace engine
