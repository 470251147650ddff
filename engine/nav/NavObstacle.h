#pragma once
// Marks a box that agents cannot walk through or stand on (a shelf, a table,
// a wall, a building). Taken with the object's transform as it is at bake
// time; switching it on or off later re-bakes, moving it needs
// NavMesh::RequestBake (see NavMesh.h).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavObstacle : public Component {
 public:
  NavObstacle();
  NavObstacle(glm::vec3 center, glm::vec3 size);

  // Local to the object's transform (position, rotation and scale apply).
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMesh;
  int bakedGeneration_ = -1;  // the surface this obstacle is cut out of
};

}  // namespace engine
