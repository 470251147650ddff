#pragma once
// Marks a walkable floor for navigation: a box in the object's local space
// whose top face agents walk on. Scene builders add it next to the floor's
// physics shape; the navigation surface is baked from it when the scene loads
// and again when a floor is switched on or off later (see NavMesh.h).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavFloor : public Component {
 public:
  NavFloor();
  NavFloor(glm::vec3 center, glm::vec3 size);

  // Local to the object's transform (position, rotation and scale apply).
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMesh;
  int bakedGeneration_ = -1;  // the surface this floor is part of
};

}  // namespace engine
