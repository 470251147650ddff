/*
 * Ties the scene's list of buildings to the lot, with the position in the list serving as the
 * index on both sides. GetNextBuilding and currentBuilding run PlaceInLot before asking the lot,
 * so the answer doesn't depend on an earlier call having placed the buildings. At turns the lot's
 * index back into a building, and gives null for an index outside the list.
 */
#include "game/studio/construction/BuildingManager.h"

#include "engine/core/Log.h"
#include "game/studio/construction/Building.h"
#include "game/studio/model/StudioModel.h"

namespace game {

Lot& BuildingManager::lot() {
  return StudioModel::Of(scene()).lot;
}

void BuildingManager::PlaceInLot() {
  for (size_t i = 0; i < buildings.size(); ++i) {
    Building* b = buildings[i].get();
    // Skipping placed buildings makes repeated calls harmless. An empty slot keeps its number:
    // with slot 1 empty, the third building still gets index 2.
    if (!b || b->buildingIndex >= 0) continue;
    b->buildingIndex = static_cast<int>(i);
    b->buildingManager = this;
    lot().PlaceBuilding(static_cast<int>(i), b->Plan());
  }
}

void BuildingManager::SelectBuilding(int index) {
  if (index < 0 || index >= static_cast<int>(buildings.size())) {
    engine::Log::Error("Invalid building index");
    return;
  }
  if (buildings[index]) buildings[index]->StartConstruction();
}

Building* BuildingManager::At(int index) const {
  return index >= 0 && index < static_cast<int>(buildings.size()) ? buildings[index].get() : nullptr;
}

Building* BuildingManager::GetNextBuilding(int index) {
  PlaceInLot();
  return At(lot().NextBuilding(index));
}

void BuildingManager::SetCurrentBuilding(Building* building) {
  if (building) lot().SetCurrent(building->Index());
}

Building* BuildingManager::currentBuilding() {
  PlaceInLot();
  return At(lot().current());
}

int BuildingManager::IndexOf(const Building& building) const {
  for (size_t i = 0; i < buildings.size(); ++i)
    if (buildings[i].get() == &building) return static_cast<int>(i);
  return -1;
}

}  // namespace game
