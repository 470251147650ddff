#pragma once
// Scenery that moves on its own: a car passing outside, a ceiling fan, wheels.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

enum class MovementDirection { Forward = 0, Backward = 1, Right = 2, Left = 3 };
enum class RotationAxis { X = 0, Y = 1, Z = 2 };

class MoveTransform : public engine::Component {
 public:
  MovementDirection movementDirection = MovementDirection::Forward;
  float moveSpeed = 5;
  bool canMove = false;

  void OnUpdate() override { Move(); }
  void Move();
};

class RotationTransform : public engine::Component {
 public:
  RotationAxis axis = RotationAxis::Y;
  float rotationSpeed = 100;
  bool canRotate = false;  // kept for the scene; the spin does not read it

  void OnUpdate() override { RotateTyre(); }
  void RotateTyre();
};

class TyreRotate : public engine::Component {
 public:
  float rotationSpeed = 100;
  RotationAxis axis = RotationAxis::Y;
  std::vector<engine::Ref<engine::SceneObject>> tyres;

  void OnUpdate() override { RotateTyres(); }
  void RotateTyres();
};

// Puts its object back where it started once it has travelled `distance`, so
// a passing car drives by again.
class ReturnAfterDistance : public engine::Component {
 public:
  float distance = 50;

  void OnStart() override;
  void OnLateUpdate() override;

 private:
  glm::vec3 start_{0};
};

}  // namespace game
