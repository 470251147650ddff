#pragma once
// A laborer: hired through the character selection, it walks to the next
// gate of its building, hammers there until the building is complete, then
// walks on to the next building, or off the lot after the last one.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/studio/staff/IStaff.h"

namespace game {

class Building;
class BuildingManager;
class CameraController;
class NPCController;

class Labor : public engine::Component, public IStaff {
 public:
  engine::Ref<NPCController> npcController;
  engine::Ref<CameraController> cameraController;
  engine::Ref<BuildingManager> buildingManager;
  engine::Ref<Building> targetBuilding;

  void OnStart() override;

  void OnHired() override;
  void OnRejected() override;
  void SetTargetBuilding(Building* building);
  void MoveToBuilding();
  void MoveToBuilding(Building& building);
  void OnBuildingCompleted();
  void MoveToLeavePosition();

 private:
  void OnReachedGate();
  NPCController* Controller();
};

}  // namespace game
