#pragma once
// A laborer: hired through the character selection, it walks to the next
// gate of its building, hammers there until the building is complete, then
// walks on to the next building, or off the lot after the last one.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/studio/staff/IStaff.h"

namespace game {

class Building;
class BuildingManager;
class CameraController;
class NPCController;

class Lot;

class Labor : public engine::Component, public IStaff {
 public:
  engine::Ref<NPCController> npcController;
  engine::Ref<CameraController> cameraController;
  engine::Ref<BuildingManager> buildingManager;
  engine::Ref<Building> targetBuilding;

  void OnCreate() override;
  void OnStart() override;

  void OnHired() override;
  void OnRejected() override;
  void SetTargetBuilding(Building* building);
  void MoveToBuilding();
  void MoveToBuilding(Building& building);
  void OnBuildingCompleted();
  void MoveToLeavePosition();
  // Walks to the gate the lot gave this laborer at its target building.
  void WalkToGate();

  // This laborer in the lot.
  int Id();
  static Labor* Find(engine::Scene& scene, int id);

 private:
  Lot& lot();
  int id_ = -1;
  void OnReachedGate();
  NPCController* Controller();
};

}  // namespace game
