#pragma once
// A sphere shape. Under a non-uniform scale the radius takes the largest axis.
#include "engine/physics/Shape.h"

namespace engine {

class SphereShape : public Shape {
 public:
  SphereShape() : Shape(Kind::Sphere) {}
  SphereShape(glm::vec3 center_, float radius_) : Shape(Kind::Sphere), radius(radius_) {
    center = center_;
  }

  float radius = 0.5f;
};

}  // namespace engine
