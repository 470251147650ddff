/*
 * Passes a body's motion between its own fields and the physics world. While the body is active
 * and the world can report it, reads come from the simulation; otherwise the stored velocities
 * answer. Velocity setters write to both, and disabling saves the simulated motion into the
 * fields. Vectors with a NaN or infinite component are refused with a warning before anything
 * changes.
 */
#include "engine/physics/Body.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool Usable(const Body& body, glm::vec3 v, const char* what) {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  Log::Warning("Body '{}' was given an invalid {}; ignored", body.name(), what);
  return false;
}

// Null for an inactive body, so callers then fall back on the stored fields or do nothing.
PhysicsWorld* WorldOf(const Body& body) {
  if (!body.isActiveAndEnabled() || !Runtime::HasCurrent()) return nullptr;
  return Runtime::Current().Find<PhysicsWorld>();
}
}  // namespace

void Body::OnEnable() { Runtime::Current().Get<PhysicsWorld>().AddBody(*this); }

void Body::OnDisable() {
  if (!Runtime::HasCurrent()) return;
  if (auto* world = Runtime::Current().Find<PhysicsWorld>()) {
    PhysicsWorld::BodyState state;
    // Must come before RemoveBody, while the world still holds the body; if the read fails, the
    // stored velocities stay as they were.
    if (world->ReadBody(*this, state)) {
      // A kinematic body comes back at rest, as it does when made dynamic.
      velocity_ = isKinematic_ ? glm::vec3(0) : state.velocity;
      angularVelocity_ = isKinematic_ ? glm::vec3(0) : state.angularVelocity;
    }
    world->RemoveBody(*this);
  }
}

void Body::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (auto* world = WorldOf(*this)) world->BodyChanged(*this);
}

glm::vec3 Body::velocity() const {
  PhysicsWorld::BodyState state;
  if (auto* world = WorldOf(*this); world && world->ReadBody(*this, state)) return state.velocity;
  return velocity_;
}

glm::vec3 Body::angularVelocity() const {
  PhysicsWorld::BodyState state;
  if (auto* world = WorldOf(*this); world && world->ReadBody(*this, state)) return state.angularVelocity;
  return angularVelocity_;
}

void Body::SetVelocity(glm::vec3 v) {
  if (!Usable(*this, v, "velocity")) return;
  velocity_ = v;
  // WriteVelocity takes both velocities, so the current spin is read back and passed along.
  if (auto* world = WorldOf(*this)) world->WriteVelocity(*this, v, angularVelocity());
}

void Body::SetAngularVelocity(glm::vec3 w) {
  if (!Usable(*this, w, "angular velocity")) return;
  angularVelocity_ = w;
  if (auto* world = WorldOf(*this)) world->WriteVelocity(*this, velocity(), w);
}

void Body::AddForce(glm::vec3 force) {
  if (!Usable(*this, force, "force")) return;
  if (auto* world = WorldOf(*this)) world->Push(*this, force, false);
}

void Body::AddImpulse(glm::vec3 impulse) {
  if (!Usable(*this, impulse, "impulse")) return;
  // Without a world the impulse changes the stored velocity: 10 along x on a mass of 2 adds 5. A
  // mass of zero or less adds nothing.
  if (auto* world = WorldOf(*this))
    world->Push(*this, impulse, true);
  else if (mass > 0)
    velocity_ += impulse / mass;
}

bool Body::isSleeping() const {
  PhysicsWorld::BodyState state;
  if (auto* world = WorldOf(*this); world && world->ReadBody(*this, state)) return state.isSleeping;
  return false;
}

void Body::WakeUp() {
  if (auto* world = WorldOf(*this)) world->WakeUp(*this);
}

}  // namespace engine
