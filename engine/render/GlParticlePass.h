#pragma once
// The pieces of every particle burst a camera sees: small flat-shaded chips,
// drawn instanced after the camera's meshes, whole ones first and fading
// ones blended over them.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/GlStats.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlParticlePass {
 public:
  GlParticlePass() = default;
  ~GlParticlePass();
  GlParticlePass(const GlParticlePass&) = delete;
  GlParticlePass& operator=(const GlParticlePass&) = delete;

  bool Create(std::string& error);
  void Draw(const RenderFrame& frame, const CameraPass& pass, const glm::mat4& viewProj, GlStats& stats);

 private:
  struct Instance {
    glm::vec4 positionSize;
    glm::vec4 rotation;  // x, y, z, w of the quaternion
    glm::vec4 color;
  };
  GlProgram program_;
  GLuint vao_ = 0, shape_ = 0, instances_ = 0;
  std::vector<Instance> batch_;
};

}  // namespace engine
