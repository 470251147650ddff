#include "game/studio/construction/BuildingManager.h"

#include "engine/core/Log.h"
#include "game/shell/AdsManager.h"
#include "game/studio/construction/Building.h"

namespace game {

void BuildingManager::OnCreate() {
  // A watched skip-timer ad ends the countdown of whichever building is current. A reward
  // that comes in after that building was done is dropped, not saved up for the next one.
  AdsManager::ListenForSkipTimer(*this, [this] {
    if (currentBuilding && currentBuilding->isConstructing) currentBuilding->isTimerSkipped = true;
  });
}

void BuildingManager::SelectBuilding(int index) {
  if (index < 0 || index >= static_cast<int>(buildings.size())) {
    engine::Log::Error("Invalid building index");
    return;
  }
  if (buildings[index]) buildings[index]->StartConstruction();
}

Building* BuildingManager::GetNextBuilding(int index) {
  const int next = index + 1;
  if (next < 0 || next >= static_cast<int>(buildings.size())) return nullptr;
  currentBuilding = buildings[next];
  return currentBuilding.get();
}

void BuildingManager::SetCurrentBuilding(Building* building) {
  currentBuilding = building;
}

int BuildingManager::IndexOf(const Building& building) const {
  for (size_t i = 0; i < buildings.size(); ++i)
    if (buildings[i].get() == &building) return static_cast<int>(i);
  return -1;
}

}  // namespace game
