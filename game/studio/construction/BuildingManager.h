#pragma once
// The lot's buildings in construction order, the one being worked on, and the
// exit point where laborers and staff leave the lot.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformRef.h"

namespace game {

class Building;

class BuildingManager : public engine::Component {
 public:
  engine::TransformRef exitPosition;
  std::vector<engine::Ref<Building>> buildings;
  engine::Ref<Building> currentBuilding;

  void OnCreate() override;

  void SelectBuilding(int index);
  // The building after `index`, which becomes the current one; null after the last.
  Building* GetNextBuilding(int index);
  void SetCurrentBuilding(Building* building);
  int IndexOf(const Building& building) const;
};

}  // namespace game
