#pragma once
// Floats a tutorial arrow back and forth along its own forward direction. An
// arrow leads the player to a place; once the player is there it would stand
// in the way, so it can hide its parts while the view is close to it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class ArrowMover : public engine::Component {
 public:
  float moveDistance = 1;
  float moveDuration = 1;
  glm::vec3 originalPosition{0.0f};
  // Metres from the viewing camera within which the arrow's parts hide; 0 never.
  float hideWithin = 0;

  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

  bool isHiddenNearby() const { return hidden_; }

 private:
  void MoveTo(float side);
  void ShowParts(bool show);
  bool hidden_ = false;
};

}  // namespace game
