#pragma once
// The card-playing companion a seated customer asks for: walks in to the
// customer's table, makes it ready to play, and walks out when the game ends.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformRef.h"

namespace engine {
class AnimationController;
class NavAgent;
}  // namespace engine

namespace game {

class Table;

class StoreNPCCompanion : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> clothes;
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::AnimationController> animator;
  engine::Ref<Table> targetTable;
  engine::Ref<engine::SceneObject> cards;
  bool customAnimationPlaying = false;
  std::string currentAnimation;

  void OnStart() override;
  void OnUpdate() override;

  void SetTargetTable(Table* table);
  void MoveToTable();
  void LeaveTable();
  void SetAnimationTrigger(const std::string& name);
  void DrawCards();
  void HideCards();

 private:
  void WalkTo(const engine::Transform& marker, std::function<void()> onArrival);
  engine::Routine PlayRoutine();
};

}  // namespace game
