#pragma once
// What NavFloor and NavObstacle share: a box in the object's local space that
// the walkable surface is baked from, and the bookkeeping that tells the
// surface when it is out of date. Switching one on or off asks for a re-bake;
// so does moving, turning or scaling one, once it has held still for
// NavMesh::settleSeconds (a tween or a drag asks once, at its end).
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavSource : public Component {
 public:
  // Local to the object's transform (position, rotation and scale apply).
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  void OnEnable() override;
  void OnDisable() override;

 protected:
  NavSource();
  NavSource(glm::vec3 center, glm::vec3 size);

 private:
  friend class NavMesh;
  int bakedGeneration_ = -1;     // the surface this box went into
  uint64_t bakedVersion_ = 0;    // its transform's version then
  glm::vec3 bakedCenter_{0.0f};  // and its own box then
  glm::vec3 bakedSize_{0.0f};
  glm::mat4 bakedMatrix_{1.0f};  // its transform then
  // As last looked at, and since when (real time) it has not changed.
  uint64_t seenVersion_ = 0;
  glm::vec3 seenCenter_{0.0f};
  glm::vec3 seenSize_{0.0f};
  double stillSince_ = 0;
};

}  // namespace engine
