#pragma once
// Marks a walkable floor for navigation: a box in the object's local space
// whose top face agents walk on. Scene builders add it next to the floor's
// physics shape; the navigation surface is baked from it when the scene loads
// and again when a floor is switched on or off, or moved, later (see NavMesh.h).
#include "engine/nav/NavSource.h"

namespace engine {

class NavFloor : public NavSource {
 public:
  NavFloor() = default;
  NavFloor(glm::vec3 center, glm::vec3 size) : NavSource(center, size) {}
};

}  // namespace engine
