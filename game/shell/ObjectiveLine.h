#pragma once
// A mode's objective line: one sentence on the HUD that follows the mode's
// working cycle, from its first state (1) to `kLast` and round again; 0 is
// None. The mode's parts advance it with SetState, or write currentState
// directly, which shows on the next frame.
//
//   class ObjectiveManager
//       : public ObjectiveLine<ObjectiveManager, ObjectiveState, ObjectiveState::WatchMovie, ObjectiveText>
//       {};
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Text.h"

namespace game {

template <typename Manager, typename State, State kLast, std::string (*TextOf)(State)>
class ObjectiveLine : public engine::Component, public engine::SingleInstance<Manager> {
 public:
  State currentState = State::None;
  engine::Ref<engine::SceneObject> objectivePanel;
  engine::Ref<engine::ui::Text> objectiveTextUI;
  State previousState = State::None;

  void OnCreate() override { Line::ClaimInstance(self(), engine::Duplicate::RemoveObject); }
  void OnDestroy() override { Line::ReleaseInstance(self()); }

  void OnStart() override {
    previousState = currentState;
    if (currentState == State::None || currentState == kLast) currentState = kFirst;
    UpdateObjectiveUI();
  }

  void OnUpdate() override {
    if (currentState == previousState) return;
    UpdateObjectiveUI();
    previousState = currentState;
  }

  // Takes only the next state of the cycle, or the first after the last.
  void SetState(State newState) {
    const int next = static_cast<int>(newState);
    const bool isNext = next == static_cast<int>(currentState) + 1 && next <= static_cast<int>(kLast);
    const bool restarts = newState == kFirst && currentState == kLast;
    if (!isNext && !restarts) return;
    currentState = newState;
    UpdateObjectiveUI();
    previousState = currentState;
  }

  void UpdateObjectiveUI() {
    if (objectiveTextUI) objectiveTextUI->text = TextOf(currentState);
  }

 private:
  using Line = engine::SingleInstance<Manager>;
  static constexpr State kFirst = static_cast<State>(1);
  Manager* self() { return static_cast<Manager*>(this); }
};

}  // namespace game
