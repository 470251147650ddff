#pragma once
// A body makes its object take part in the simulation. Its solid shapes (on
// its object and on descendants without a body of their own) form one rigid
// whole.
//   dynamic (default): gravity and collisions move it; the simulation drives
//     the object's transform. Moving the object by transform teleports it.
//   kinematic: the body follows the object's transform and is never pushed,
//     but it still pushes dynamic bodies.
// Either way the object counts as "having a body" for trigger volumes.
// Fields are read when the body is switched on and before every step.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Body : public Component {
 public:
  float mass = 1.0f;
  bool useGravity = true;
  // Keeps the object upright (walking characters).
  bool freezeRotation = false;
  // Velocity damping per second, 0 to 1.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  float friction = 0.5f;
  float bounciness = 0.0f;

  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);

  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 velocity);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 radiansPerSecond);
  // A force in newtons, applied over the next step.
  void AddForce(glm::vec3 force);
  // An instant change of momentum (mass x velocity).
  void AddImpulse(glm::vec3 impulse);
  // True while the simulation has put a resting body to sleep.
  bool isSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool isKinematic_ = false;
  // Kept while the body is not in the world, applied when it joins.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
};

}  // namespace engine
