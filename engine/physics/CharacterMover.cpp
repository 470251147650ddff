/*
 * Checks a requested character move, then leaves the collision work to the physics world and
 * reports the object's resulting position.
 */
#include "engine/physics/CharacterMover.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

glm::vec3 CharacterMover::Move(glm::vec3 displacement) {
  if (!isActiveAndEnabled()) {
    Log::Warning("Character '{}' is inactive and cannot move", name());
    return transform().position();
  }
  // A refused move returns the current position and leaves collided_ as the last accepted move set
  // it.
  if (!(std::isfinite(displacement.x) && std::isfinite(displacement.y) && std::isfinite(displacement.z))) {
    Log::Warning("Character '{}' was asked to move by an invalid displacement", name());
    return transform().position();
  }
  collided_ = Runtime::Current().Get<PhysicsWorld>().MoveCharacter(*this, displacement);
  return transform().position();
}

}  // namespace engine
