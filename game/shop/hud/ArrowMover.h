#pragma once
// Floats a tutorial arrow back and forth along its own forward direction.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class ArrowMover : public engine::Component {
 public:
  float moveDistance = 1;
  float moveDuration = 1;
  glm::vec3 originalPosition{0.0f};

  void OnStart() override;

 private:
  void MoveTo(float side);
};

}  // namespace game
