#pragma once
// Marks a box that agents cannot walk through or stand on (a shelf, a table,
// a wall, a building). Taken with the object's transform as it is at bake
// time; switching it on or off, or moving, turning or scaling it, re-bakes
// (see NavMesh.h).
#include "engine/nav/NavSource.h"

namespace engine {

class NavObstacle : public NavSource {
 public:
  NavObstacle() = default;
  NavObstacle(glm::vec3 center, glm::vec3 size) : NavSource(center, size) {}
};

}  // namespace engine
