#pragma once
// A half-line in world space: cameras make them from screen points, physics
// casts them. The direction is kept unit length by whoever builds one.
#include <glm/glm.hpp>

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};

  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
