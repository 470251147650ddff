#pragma once
// A walking character's capsule (a CapsuleShape, so rays and volumes see it).
// Move() moves the object by a wanted displacement, stopped by solid shapes
// and sliding along them: walls block and deflect, floors hold it up. It
// returns where the object ended up.
//
//   glm::vec3 at = mover.Move(velocity * dt + glm::vec3(0, -fall * dt, 0));
//   if (mover.isGrounded()) fall = 0;
//
// Gravity is the caller's: move down a little every frame to stay grounded.
// Horizontal and vertical parts are resolved separately so that pressing
// into a wall never lifts the character, and a walkable floor is stood on
// rather than slid down. Trigger volumes, switched-off shapes and whatever
// the character carries (shapes on its descendants: a box held in the hand)
// do not block. A mover counts as having a body for trigger volumes.
#include <glm/glm.hpp>

#include "engine/physics/CapsuleShape.h"

namespace engine {

class CharacterMover : public CapsuleShape {
 public:
  CharacterMover() = default;
  CharacterMover(glm::vec3 center_, float radius_, float height_) : CapsuleShape(center_, radius_, height_) {}

  // Kept between the capsule and what it touches.
  float skinWidth = 0.02f;
  // Surfaces steeper than this (degrees) are walls, not floor.
  float slopeLimit = 50.0f;

  // Moves now and returns the object's new world position. A mover that is
  // switched off, or an invalid displacement, is logged and stays put.
  glm::vec3 Move(glm::vec3 displacement);
  // The last Move ended standing on walkable ground.
  bool isGrounded() const { return isGrounded_; }
  // The last Move touched something solid on the way.
  bool collided() const { return collided_; }
  // The last Move's actual displacement.
  glm::vec3 lastMove() const { return lastMove_; }

 private:
  friend class PhysicsWorld;
  bool isGrounded_ = false;
  bool collided_ = false;
  glm::vec3 lastMove_{0.0f};
};

}  // namespace engine
