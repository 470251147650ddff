#pragma once
// Appends triangles to a DrawList, joining consecutive ones that share an
// image and a clip rect into one command. Given a pool, new commands take
// their vertex storage from it, so a list rebuilt every frame does not
// allocate again.
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {

class MeshBuilder {
 public:
  using VertexPool = std::vector<std::vector<DrawVertex>>;
  explicit MeshBuilder(DrawList& list, VertexPool* pool = nullptr) : list_(list), pool_(pool) {}
  // Clears the list, keeping its vertex storage in the pool.
  static void Recycle(DrawList& list, VertexPool& pool);

  void SetClip(const Rect& clip) { clip_ = glm::vec4(clip.x, clip.y, clip.width, clip.height); }
  // The command that the next triangles go to.
  DrawCommand& Command(const std::shared_ptr<engine::Image>& image);
  // A quad given by its corners in window pixels, clockwise from top left.
  void Quad(const std::shared_ptr<engine::Image>& image, const glm::vec2 p[4], const glm::vec2 uv[4],
            glm::vec4 color);
  // An axis-aligned rect of a widget frame mapped to the window.
  void Rect(const std::shared_ptr<engine::Image>& image, const Affine2& toWindow, glm::vec2 min,
            glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
  void Triangle(const std::shared_ptr<engine::Image>& image, const DrawVertex& a, const DrawVertex& b,
                const DrawVertex& c);

 private:
  DrawList& list_;
  VertexPool* pool_;
  glm::vec4 clip_{0, 0, 1e9f, 1e9f};
};

}  // namespace engine::ui
