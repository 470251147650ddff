#pragma once
// How the character camera frames a presented candidate: an offset in the
// character's own space, and a turn applied after the character's rotation.
#include <glm/glm.hpp>

namespace game {

struct CameraOffset {
  glm::vec3 positionOffset{0.0f};
  glm::vec3 rotationOffset{0.0f};  // Euler degrees
};

}  // namespace game
