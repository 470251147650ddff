#pragma once
// One camera's meshes: culled against its view, opaque ones near to far, then
// see-through ones (colour alpha below 1) far to near, lit by the frame's light
// and shaded by the shadow map. Surfaces are flat-shaded per triangle.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/GlResources.h"
#include "engine/render/Renderer.h"

namespace engine {

// The items one camera draws this frame, in drawing order.
struct CameraQueues {
  struct Entry {
    int index;  // into RenderFrame::items
    float distance;
  };
  std::vector<Entry> opaque, clear, outlined;
};

// Culls and sorts the pass's items; the culled ones are counted in stats.
CameraQueues QueueCamera(const RenderFrame& frame, const CameraPass& pass, const glm::mat4& viewProj,
                         GlStats& stats);

class GlScenePass {
 public:
  bool Create(std::string& error);
  // shadowMap 0: unshadowed. drawingInto: the colour texture being drawn
  // into (0: the window), which no material may sample.
  void Draw(const RenderFrame& frame, const CameraPass& pass, const glm::mat4& viewProj,
            const CameraQueues& queues, const glm::mat4& lightViewProj, GLuint shadowMap, GLuint drawingInto,
            GlResources& res, GlStats& stats);

 private:
  GlProgram lit_;
};

}  // namespace engine
