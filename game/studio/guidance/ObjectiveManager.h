#pragma once
// The studio's objective line: one sentence on the HUD that follows the
// production cycle. Hires and the shoot advance it with SetState (or write
// currentState directly, which shows on the next frame).
//
//   if (ObjectiveManager::Instance) ObjectiveManager::Instance->SetState(ObjectiveState::HireDirector);
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "game/studio/guidance/ObjectiveState.h"

namespace engine::ui {
class Text;
}

namespace game {

class ObjectiveManager : public engine::Component, public engine::SingleInstance<ObjectiveManager> {
 public:
  ObjectiveState currentState = ObjectiveState::None;
  // Hidden by the shoot and shown again after it.
  engine::Ref<engine::SceneObject> objectivePanel;
  engine::Ref<engine::ui::Text> objectiveTextUI;
  ObjectiveState previousState = ObjectiveState::None;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // Takes only the next state of the cycle, or HireWriter after WatchMovie.
  void SetState(ObjectiveState newState);
  void UpdateObjectiveUI();
};

}  // namespace game
