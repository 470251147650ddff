/*
 * Moves and turns scenery a little each frame, scaled by the frame time so that speeds are per
 * second at any frame rate. ReturnAfterDistance works with whatever moves its object: it remembers
 * the starting position and puts the object back there from the late update.
 */
#include "game/shop/floor/Movers.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {
namespace {

glm::vec3 AxisVector(RotationAxis axis) {
  switch (axis) {
    case RotationAxis::X: return {1, 0, 0};
    case RotationAxis::Y: return {0, 1, 0};
    case RotationAxis::Z: return {0, 0, 1};
  }
  return {0, 1, 0};
}

}  // namespace

void MoveTransform::Move() {
  if (!canMove) return;
  engine::Transform& t = transform();
  glm::vec3 direction{0};
  switch (movementDirection) {
    case MovementDirection::Forward: direction = t.forward(); break;
    case MovementDirection::Backward: direction = -t.forward(); break;
    case MovementDirection::Right: direction = t.right(); break;
    case MovementDirection::Left: direction = -t.right(); break;
  }
  // At speed 5 a frame of 0.02 s moves the object 0.1 units.
  t.Translate(direction * moveSpeed * engine::Time::deltaTime());
}

void RotationTransform::RotateTyre() {
  transform().Rotate(AxisVector(axis) * rotationSpeed * engine::Time::deltaTime());
}

void TyreRotate::RotateTyres() {
  const glm::vec3 step = AxisVector(axis) * rotationSpeed * engine::Time::deltaTime();
  for (auto& tyre : tyres)
    if (tyre) tyre->transform().Rotate(step);
}

void ReturnAfterDistance::OnStart() { start_ = transform().position(); }

void ReturnAfterDistance::OnLateUpdate() {
  // This is straight-line distance: with a limit of 50, an object at 50.3 goes back exactly to its
  // start and the extra 0.3 is dropped.
  if (glm::distance(transform().position(), start_) >= distance) transform().SetPosition(start_);
}

}  // namespace game
