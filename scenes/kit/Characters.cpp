/*
 * Turns a plain object into a walking person and dresses it. Walker adds the animation, body and
 * navigation parts; Wear spawns an item in the character's space and then hands it to the joint
 * that SlotJoint finds. Call Walker first, since the joints belong to the mannequin it adds.
 */
#include "scenes/kit/Characters.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/Mannequin.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"

namespace scenes::kit {

void Walker(engine::SceneObject& root, std::shared_ptr<const engine::AnimationGraph> graph, const Gait& gait) {
  root.AddComponent<engine::AnimationController>(std::move(graph));
  root.AddComponent<engine::Mannequin>();
  auto& agent = root.AddComponent<engine::NavAgent>();
  agent.speed = gait.speed;
  agent.acceleration = gait.acceleration;
  agent.angularSpeed = gait.angularSpeed;
  agent.stoppingDistance = gait.stoppingDistance;
  agent.radius = gait.radius;
}

engine::Transform* SlotJoint(engine::SceneObject& character, Slot slot) {
  auto* body = character.GetComponent<engine::Mannequin>();
  if (!body) return nullptr;
  body->Build();
  switch (slot) {
    case Slot::Head:
      return body->joint(engine::Joint::Head);
    case Slot::Spine:
      return body->joint(engine::Joint::Spine);
    case Slot::Hips:
      return body->joint(engine::Joint::Hips);
    case Slot::LeftHand:
      return body->hand(false);
    case Slot::RightHand:
      return body->hand(true);
    case Slot::LeftFoot:
      // Feet hang on the lower leg joints, so a shoe follows the shin.
      return body->joint(engine::Joint::LeftLowerLeg);
    case Slot::RightFoot:
      return body->joint(engine::Joint::RightLowerLeg);
  }
  return nullptr;
}

engine::SceneObject& Wear(engine::SceneObject& character, Slot slot, const engine::Template& item, glm::vec3 position,
                          glm::vec3 eulerDegrees) {
  engine::Transform& body = character.transform();
  // Spawn gets a world position and rotation, so both are converted from the character's space.
  // For an unturned, unscaled character at (5, 0, 0), a cap at (0, 1.74, 0) spawns at (5, 1.74,
  // 0). Without a mannequin the item simply stays a child of the character's root.
  engine::SceneObject& worn =
      character.scene().Spawn(item, body.TransformPoint(position),
                              body.rotation() * glm::quat(glm::radians(eulerDegrees)), &body);
  worn.SetLayerRecursively(character.layer());
  // Where it sits on the standing body is where it stays on the joint.
  if (engine::Transform* joint = SlotJoint(character, slot)) worn.transform().SetParent(joint, true);
  return worn;
}

}  // namespace scenes::kit
