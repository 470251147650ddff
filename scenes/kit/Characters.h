#pragma once
// People of every scene: a mannequin that walks on the navigation surface,
// and what it wears. A worn item hangs on one of the mannequin's joints, so
// a cap follows the head and a bag the spine as the character moves.
//
//   Walker(root, AnimationGraph::Customer());
//   Wear(root, Slot::Head, CapTemplate(), {0, 1.74f, 0});
//
// Worn items are placed in the character's own space as it stands (feet at
// the origin, facing -Z), so an outfit is authored against the whole body.
#include <glm/glm.hpp>
#include <memory>

#include "engine/anim/AnimationGraph.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace scenes::kit {

enum class Slot { Head, Spine, Hips, LeftHand, RightHand, LeftFoot, RightFoot };

struct Gait {
  float speed = 1.4f;  // a natural walking pace, m/s
  float acceleration = 6.0f;
  float angularSpeed = 360.0f;
  float stoppingDistance = 0.6f;
  float radius = 0.3f;
};

// An animation controller on the graph, a mannequin and a navigation agent.
void Walker(engine::SceneObject& root, std::shared_ptr<const engine::AnimationGraph> graph, const Gait& gait = {});

// The item built from its template at `position` (and turned by
// `eulerDegrees`) in the character's space, then hung on the slot's joint.
// The character needs a mannequin; its rig is built here if it is not yet.
// The item takes the character's layer.
engine::SceneObject& Wear(engine::SceneObject& character, Slot slot, const engine::Template& item,
                          glm::vec3 position = glm::vec3(0), glm::vec3 eulerDegrees = glm::vec3(0));

// The joint a slot hangs on; null when the character has no mannequin.
engine::Transform* SlotJoint(engine::SceneObject& character, Slot slot);

}  // namespace scenes::kit
