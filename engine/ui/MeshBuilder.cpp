/*
 * Batches triangles into draw commands. Quad and Triangle append to whatever Command returns,
 * which is the last command while image and clip still match and a new one otherwise. Recycle
 * empties a finished list into the pool from which Command later takes vertex storage.
 */
#include "engine/ui/MeshBuilder.h"

namespace engine::ui {

void MeshBuilder::Recycle(DrawList& list, VertexPool& pool) {
  for (DrawCommand& cmd : list.commands) {
    // Clearing keeps the vector's capacity, which is what the pool is for; the vectors must be
    // moved out before the list is cleared.
    cmd.vertices.clear();
    pool.push_back(std::move(cmd.vertices));
  }
  list.Clear();
}

DrawCommand& MeshBuilder::Command(const std::shared_ptr<engine::Image>& image) {
  if (!list_.commands.empty()) {
    // Only the last command may be joined: adding to an earlier one would change the drawing order
    // against the commands in between.
    DrawCommand& last = list_.commands.back();
    if (last.image == image && last.clip == clip_) return last;
  }
  DrawCommand& cmd = list_.commands.emplace_back();
  cmd.image = image;
  cmd.clip = clip_;
  if (pool_ && !pool_->empty()) {
    cmd.vertices = std::move(pool_->back());
    pool_->pop_back();
  }
  return cmd;
}

void MeshBuilder::Quad(const std::shared_ptr<engine::Image>& image, const glm::vec2 p[4],
                       const glm::vec2 uv[4], glm::vec4 color) {
  auto& v = Command(image).vertices;
  size_t n = v.size();
  v.resize(n + 6);
  // Two triangles that share the diagonal from corner 0 to corner 2.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int k = 0; k < 6; ++k) v[n + k] = {p[order[k]], uv[order[k]], color};
}

void MeshBuilder::Rect(const std::shared_ptr<engine::Image>& image, const Affine2& m, glm::vec2 min,
                       glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
  glm::vec2 p[4] = {m.Apply(min), m.Apply({max.x, min.y}), m.Apply(max), m.Apply({min.x, max.y})};
  glm::vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  Quad(image, p, uv, color);
}

void MeshBuilder::Triangle(const std::shared_ptr<engine::Image>& image, const DrawVertex& a,
                           const DrawVertex& b, const DrawVertex& c) {
  auto& v = Command(image).vertices;
  v.push_back(a);
  v.push_back(b);
  v.push_back(c);
}

}  // namespace engine::ui
