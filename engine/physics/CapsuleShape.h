#pragma once
// A capsule along the local Y axis. `height` is the full height, caps
// included (never less than twice the radius). Under scale the radius takes
// the larger of X and Z, the height takes Y.
#include "engine/physics/Shape.h"

namespace engine {

class CapsuleShape : public Shape {
 public:
  CapsuleShape() : Shape(Kind::Capsule) {}
  CapsuleShape(glm::vec3 center_, float radius_, float height_)
      : Shape(Kind::Capsule), radius(radius_), height(height_) {
    center = center_;
  }

  float radius = 0.5f;
  float height = 2.0f;
};

}  // namespace engine
