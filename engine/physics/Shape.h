#pragma once
// The collision shape of a scene object: a box, sphere or capsule (see
// BoxShape.h, SphereShape.h, CapsuleShape.h). A shape follows its object's
// world transform, lossy scale included, however the object is moved.
//
// Solid shapes block rays, bodies and character movers; trigger shapes
// (isTrigger) are volumes that report what enters and leaves them. Switch a
// shape off with SetEnabled(false): it then neither blocks rays nor counts in
// volumes. A shape's layer is its object's layer.
//
// Fields (center, isTrigger, the size) are read when the shape is switched
// on and at every physics step; set them right after adding the shape and
// they hold from the start, rays of that frame included. A later change
// takes effect at the next physics step; moves take effect at once.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Body;

class Shape : public Component {
 public:
  enum class Kind { Box, Sphere, Capsule };

  // Centre in the object's local space (scaled with the object).
  glm::vec3 center{0.0f};
  bool isTrigger = false;

  Kind kind() const { return kind_; }
  // The body that carries this shape: on its object or the nearest ancestor
  // that has one switched on; null for a shape that moves only by transform.
  Body* attachedBody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Shape(Kind kind) : kind_(kind) {}

 private:
  Kind kind_;
};

}  // namespace engine
