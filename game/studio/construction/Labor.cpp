/*
 * Carries one laborer through its life on the lot, with the lot deciding and this component
 * walking. Hiring or sending asks the lot for a gate, WalkToGate starts the walk there, and
 * OnReachedGate begins the hammering and reports the arrival. Once a building is complete,
 * OnBuildingCompleted asks the building manager for the current one and either starts the same
 * round again or walks the laborer to the exit, where its object is destroyed. The id from Id ties
 * the component to its record in the lot.
 */
#include "game/studio/construction/Labor.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/CameraController.h"
#include "game/studio/construction/NPCController.h"
#include "game/studio/model/StudioModel.h"
#include "game/studio/staff/CharacterSelectionManager.h"

namespace game {

Lot& Labor::lot() {
  return StudioModel::Of(scene()).lot;
}

void Labor::OnCreate() {
  // A candidate of the lot from the moment it stands in the row.
  Id();
}

int Labor::Id() {
  // A negative id means not yet entered in the lot. Registering on first use lets any method call
  // Id without caring whether OnCreate has run, and adds the laborer only once.
  if (id_ < 0) id_ = lot().AddLaborer();
  return id_;
}

Labor* Labor::Find(engine::Scene& scene, int id) {
  for (Labor* labor : scene.FindObjectsOfType<Labor>(true))
    if (labor->id_ == id && !labor->object().isDestroyed()) return labor;
  return nullptr;
}

void Labor::OnStart() {
  npcController = GetComponent<NPCController>();
  cameraController = scene().FindObjectOfType<CameraController>(true);
  buildingManager = scene().FindObjectOfType<BuildingManager>(true);
}

NPCController* Labor::Controller() {
  // A hire can come before this component's first frame.
  if (!npcController) npcController = GetComponent<NPCController>();
  return npcController.get();
}

void Labor::OnHired() {
  // A negative result from Hire means there is no walk, yet the candidate still leaves the
  // selection below.
  if (targetBuilding && lot().Hire(Id(), targetBuilding->Index()) >= 0) WalkToGate();
  if (CharacterSelectionManager::Instance) CharacterSelectionManager::Instance->RemoveCharacter(object());
}

void Labor::OnRejected() {
  if (CharacterSelectionManager::Instance) CharacterSelectionManager::Instance->NextCharacter();
}

void Labor::SetTargetBuilding(Building* building) {
  targetBuilding = building;
}

void Labor::MoveToBuilding() {
  if (targetBuilding) MoveToBuilding(*targetBuilding);
}

void Labor::MoveToBuilding(Building& building) {
  // Must be set before WalkToGate, which reads the target from this field while taking the gate
  // number from the lot.
  targetBuilding = building;
  if (lot().SendTo(Id(), building.Index()) >= 0) WalkToGate();
}

void Labor::WalkToGate() {
  if (!cameraController) cameraController = scene().FindObjectOfType<CameraController>(true);
  // Panning is switched back on before the gate is checked, so the player regains the camera even
  // when no walk follows.
  if (cameraController) cameraController->canPan = true;
  Building* building = targetBuilding.get();
  const int gate = lot().laborer(Id()).gate;
  if (!building || gate < 0 || gate >= static_cast<int>(building->gatePosition.size()) ||
      !building->gatePosition[gate])
    return;
  if (NPCController* npc = Controller())
    npc->StartMoving(*building->gatePosition[gate], [this] { OnReachedGate(); });
}

void Labor::OnReachedGate() {
  Building* building = targetBuilding.get();
  // The building can be finished while this laborer is still on its way; it then goes straight on
  // to the next one without hammering or being counted as arrived.
  if (!building || building->isBuildingBuilt()) {
    OnBuildingCompleted();
    return;
  }
  if (NPCController* npc = Controller()) npc->ForceToAnimation("Hammer");
  lot().Arrive(building->Index(), Id());
}

void Labor::OnBuildingCompleted() {
  engine::Log::Info("OnBuildingCompleted");
  buildingManager = scene().FindObjectOfType<BuildingManager>(true);
  targetBuilding = buildingManager ? buildingManager->currentBuilding() : nullptr;
  // When the current building is already built there is nothing left to work on, so the laborer
  // heads for the exit.
  if (targetBuilding && !targetBuilding->isBuildingBuilt())
    MoveToBuilding(*targetBuilding);
  else
    MoveToLeavePosition();
}

void Labor::MoveToLeavePosition() {
  // The lot is told in two steps: Leave as the laborer sets off, Gone once it reaches the exit.
  // Gone comes before Destroy so that the id is reported while the object still stands.
  lot().Leave(Id());
  if (!buildingManager) buildingManager = scene().FindObjectOfType<BuildingManager>(true);
  NPCController* npc = Controller();
  if (!npc || !buildingManager || !buildingManager->exitPosition) return;
  npc->StartMoving(*buildingManager->exitPosition, [this] {
    lot().Gone(Id());
    scene().Destroy(object());
  });
}

}  // namespace game
