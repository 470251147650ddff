#pragma once
// Walks a studio character (laborer or staff) to a scene point over the
// walkable surface, snaps it onto the point on arrival, reports the arrival,
// and switches its walk and idle animations by speed.
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformRef.h"

namespace engine {
class AnimationController;
class NavAgent;
}  // namespace engine

namespace game {

class QueueManager;

class NPCController : public engine::Component {
 public:
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<QueueManager> queueManager;
  bool isMoving = false;
  bool customAnimationPlaying = false;
  std::string currentAnimation;
  float arrivalThreshold = 0.2f;
  engine::Ref<engine::AnimationController> animator;
  engine::TransformRef targetPosition;
  int currentQueueIndex = 0;
  int previousQueueIndex = 0;
  bool isSetToQueue = false;

  static constexpr float kSnapSeconds = 0.3f;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  void StartMoving(engine::Transform& destination, std::function<void()> onArrived = nullptr,
                   bool isRandom = false);
  void ResetState();
  void ForceToAnimation(const std::string& trigger);
  void SetAnimationTrigger(const std::string& trigger);
  bool IsMoving() const { return isMoving; }
  void ForceToStandIdle(engine::Transform& point);
  void OnNPCReachedAtCounterQueue(engine::Transform& point);
  void NavigateToDestination(engine::Transform& destination);
  void RotateTo(glm::vec3 eulerDegrees);
  void ReturnToExitDestination();
  void DestroyNPC();

 private:
  bool HasArrived(glm::vec3 target) const;
  void SnapOnto(engine::Transform& point);
};

}  // namespace game
