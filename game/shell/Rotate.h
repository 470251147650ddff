#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

// Spins its object about the vertical axis at 100 degrees a second.
class Rotate : public engine::Component {
 public:
  glm::vec3 angle{0.0f};  // degrees about x, y, z

  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
