#pragma once
// A box shape: `size` is the full edge length on each local axis.
#include "engine/physics/Shape.h"

namespace engine {

class BoxShape : public Shape {
 public:
  BoxShape() : Shape(Kind::Box) {}
  BoxShape(glm::vec3 center_, glm::vec3 size_) : Shape(Kind::Box), size(size_) { center = center_; }

  glm::vec3 size{1.0f};
};

}  // namespace engine
