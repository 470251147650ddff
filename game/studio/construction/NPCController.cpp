/*
 * Moves a character with its navigation agent and keeps its animation in step with its speed.
 * StartMoving launches a walk as a routine that watches for arrival, then snaps the character onto
 * the point and runs the caller's callback. ForceToAnimation stops the agent and sets
 * customAnimationPlaying, which suspends both the speed-based switching in OnUpdate and a walk in
 * progress. ResetState lifts that hold, so it has to come before a new walk.
 */
#include "game/studio/construction/NPCController.h"

#include <glm/gtx/norm.hpp>

#include "engine/anim/AnimationController.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWalk.h"
#include "engine/physics/Body.h"
#include "engine/tween/Tween.h"
#include "game/studio/construction/QueueManager.h"

namespace game {

void NPCController::OnCreate() {
  if (!animator) animator = GetComponent<engine::AnimationController>();
}

void NPCController::OnStart() {
  agent = GetComponent<engine::NavAgent>();
  queueManager = scene().FindObjectOfType<QueueManager>(true);
}

void NPCController::ResetState() {
  isMoving = false;
  customAnimationPlaying = false;
  if (agent) agent->Resume();
}

void NPCController::StartMoving(engine::Transform& destination, std::function<void()> onArrived,
                                bool isRandom) {
  // Releases a forced pose such as a laborer's hammering; otherwise the agent would stay stopped
  // and the new walk would be held by customAnimationPlaying.
  ResetState();
  glm::vec3 target = destination.position();
  if (isRandom) {
    // The scatter is not centred on the destination: at x = 5 the walk aims somewhere from 4 to 7.
    target.x += engine::Random::Range(-1.0f, 2.0f);
    target.z += engine::Random::Range(-1.0f, 2.0f);
  }
  isMoving = true;
  if (!agent) agent = GetComponent<engine::NavAgent>();
  engine::TransformRef point(destination);
  auto arrive = [this, point, onArrived = std::move(onArrived)] {
    // The point is checked again because it may have gone during the walk; the snap is then
    // skipped, but the callback still runs.
    if (point) SnapOnto(*point);
    // Cleared before the callback, since the callback may start the next walk at once, and
    // clearing it afterwards would mark that walk as not moving.
    isMoving = false;
    if (onArrived) onArrived();
  };
  if (!agent) {
    // Nothing to walk with: only a walk that is already there arrives.
    if (HasArrived(target)) arrive();
    return;
  }
  // Each walk ends only through its own arrival; a later walk does not cancel it.
  engine::WalkWatch watch;
  // Carries the random scatter as a difference from the destination; it is zero for a plain walk.
  watch.offset = target - destination.position();
  watch.arrived = [this, target] { return HasArrived(target); };
  watch.held = [this] { return customAnimationPlaying; };
  watch.onArrived = std::move(arrive);
  StartRoutine(engine::WalkTo(*agent, point, std::move(watch)));
}

bool NPCController::HasArrived(glm::vec3 target) const {
  const glm::vec3 at = transform().position();
  // Being within arrivalThreshold is enough by itself. Beyond it the agent must agree: its path is
  // worked out, the rest lies within its stopping distance, and it has no path left or stands
  // still. A character 0.5 away can thus arrive if its agent has stopped there with a stopping
  // distance of 0.5.
  if (glm::distance(at, target) <= arrivalThreshold) return true;
  if (!agent) return false;
  return !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance &&
         (!agent->hasPath() || glm::length2(agent->velocity()) == 0.0f);
}

void NPCController::SnapOnto(engine::Transform& point) {
  engine::Transform& self = transform();
  // Ends tweens still running on this transform, so that an earlier snap can't pull against the
  // new one.
  engine::Tweens::Kill(self);
  engine::Tweens::Move(self, point.position(), kSnapSeconds).SetEase(engine::Ease::Linear);
  engine::Tweens::Turn(self, point.rotation(), kSnapSeconds).SetEase(engine::Ease::Linear);
}

void NPCController::ForceToAnimation(const std::string& trigger) {
  isMoving = false;
  if (agent) agent->Stop();
  // Without this flag the next OnUpdate would see a standing character and replace the forced
  // animation with Idle. It stays set until ResetState.
  customAnimationPlaying = true;
  SetAnimationTrigger(trigger);
}

void NPCController::SetAnimationTrigger(const std::string& trigger) {
  if (animator) {
    animator->ClearTrigger("Idle");
    animator->ClearTrigger("Walk");
    animator->ClearTrigger("Build");
    animator->SetTrigger(trigger);
  }
  currentAnimation = trigger;
}

void NPCController::ForceToStandIdle(engine::Transform& point) {
  ForceToAnimation("Idle");
  SnapOnto(point);
}

void NPCController::OnNPCReachedAtCounterQueue(engine::Transform& point) {
  if (auto* body = GetComponent<engine::Body>()) body->SetKinematic(true);
  ForceToStandIdle(point);
}

void NPCController::NavigateToDestination(engine::Transform& destination) {
  // Unlike StartMoving, this watches for no arrival, so there is no snap and no callback at the
  // end.
  targetPosition = destination;
  isMoving = true;
  if (agent) agent->SetDestination(destination.position());
}

void NPCController::RotateTo(glm::vec3 eulerDegrees) {
  transform().SetLocalEulerAngles(eulerDegrees);
}

void NPCController::ReturnToExitDestination() {
  ResetState();
  if (queueManager && queueManager->leavePosition) NavigateToDestination(*queueManager->leavePosition);
}

void NPCController::DestroyNPC() {
  ResetState();
  scene().Destroy(object());
}

void NPCController::OnUpdate() {
  if (customAnimationPlaying) return;
  // A character without an agent counts as standing still. Comparing with currentAnimation below
  // fires a trigger only when the state changes, not every frame.
  const float v = agent ? glm::length(agent->velocity()) : 0.0f;
  if (v > 0.1f) {
    if (currentAnimation != "Walk") {
      SetAnimationTrigger("Walk");
      isMoving = true;
    }
  } else if (currentAnimation != "Idle") {
    SetAnimationTrigger("Idle");
    isMoving = false;
  }
}

}  // namespace game
