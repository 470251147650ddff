#pragma once
// The lot's buildings in construction order, the one being worked on, and the
// exit point where laborers and staff leave the lot. The order is the lot's
// (StudioModel::Of(scene).lot): building i here is building i there.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformRef.h"

namespace game {

class Building;
class Lot;

class BuildingManager : public engine::Component {
 public:
  engine::TransformRef exitPosition;
  std::vector<engine::Ref<Building>> buildings;

  void SelectBuilding(int index);
  // The building after `index`, which becomes the current one; null after the last.
  Building* GetNextBuilding(int index);
  void SetCurrentBuilding(Building* building);
  // The building being worked on, the target of a skip; null until one starts.
  Building* currentBuilding();
  int IndexOf(const Building& building) const;
  Building* At(int index) const;
  // Gives each building on the list its place in the lot, in the list's order.
  void PlaceInLot();

 private:
  Lot& lot();
};

}  // namespace game
