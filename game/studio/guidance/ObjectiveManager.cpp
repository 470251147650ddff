#include "game/studio/guidance/ObjectiveManager.h"

#include "engine/ui/Text.h"

namespace game {

std::string ObjectiveText(ObjectiveState state) {
  switch (state) {
    case ObjectiveState::None:
      return "";
    case ObjectiveState::HireWriter:
      return "Hire new writers";
    case ObjectiveState::HireDirector:
      return "Hire new Director";
    case ObjectiveState::HireActor:
      return "Hire new actors";
    case ObjectiveState::HireProduction:
      return "Hrie new production";
    case ObjectiveState::MakeMovie:
      return "Make a new movie with new staff";
    case ObjectiveState::WatchMovie:
      return "Watch a Movie";
  }
  return "Unknown objective.";
}

void ObjectiveManager::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void ObjectiveManager::OnDestroy() {
  ReleaseInstance(this);
}

void ObjectiveManager::OnStart() {
  previousState = currentState;
  if (currentState == ObjectiveState::None || currentState == ObjectiveState::WatchMovie)
    currentState = ObjectiveState::HireWriter;
  UpdateObjectiveUI();
}

void ObjectiveManager::OnUpdate() {
  if (currentState == previousState) return;
  UpdateObjectiveUI();
  previousState = currentState;
}

void ObjectiveManager::SetState(ObjectiveState newState) {
  const int next = static_cast<int>(newState);
  const int current = static_cast<int>(currentState);
  const bool isNext = next == current + 1 && next <= static_cast<int>(ObjectiveState::WatchMovie);
  const bool restarts = newState == ObjectiveState::HireWriter && currentState == ObjectiveState::WatchMovie;
  if (!isNext && !restarts) return;
  currentState = newState;
  UpdateObjectiveUI();
  previousState = currentState;
}

void ObjectiveManager::UpdateObjectiveUI() {
  if (objectiveTextUI) objectiveTextUI->text = ObjectiveText(currentState);
}

}  // namespace game
