/*
 * Keeps a shape registered with the physics world while it is enabled, and finds the body carrying
 * it by walking from its own object up through the parents.
 */
#include "engine/physics/Shape.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Body.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Body* Shape::attachedBody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Body* b : t->object().GetComponents<Body>())
      if (b->isActiveAndEnabled()) return b;
  return nullptr;
}

void Shape::OnEnable() { Runtime::Current().Get<PhysicsWorld>().AddShape(*this); }

void Shape::OnDisable() {
  // During shutdown the runtime or its physics world may already be gone, leaving nothing to
  // unregister from.
  if (!Runtime::HasCurrent()) return;
  if (auto* world = Runtime::Current().Find<PhysicsWorld>()) world->RemoveShape(*this);
}

}  // namespace engine
