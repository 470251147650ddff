#pragma once
// The highlight: a band of the outline colour around each outlined item's
// whole silhouette, seen through whatever stands in front ("this one").
#include <glm/glm.hpp>
#include <string>

#include "engine/render/GlResources.h"
#include "engine/render/GlScenePass.h"

namespace engine {

class GlOutlinePass {
 public:
  bool Create(std::string& error);
  // Over the picture of the camera whose queues these are, w x h pixels.
  void Draw(const RenderFrame& frame, const CameraQueues& queues, const glm::mat4& viewProj, int w, int h,
            GlResources& res, GlStats& stats);

 private:
  GlProgram outline_;
};

}  // namespace engine
