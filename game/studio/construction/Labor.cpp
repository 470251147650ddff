/*
 * Takes a laborer from hire to departure through callbacks. Being hired starts a walk to a gate,
 * whose arrival starts the hammering and may start construction. OnBuildingCompleted then picks
 * the manager's current building and repeats the walk, or sends the laborer to the exit, where its
 * object is destroyed. The targetBuilding field carries the destination between these steps.
 */
#include "game/studio/construction/Labor.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/shell/AudioManager.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/CameraController.h"
#include "game/studio/construction/NPCController.h"
#include "game/studio/staff/CharacterSelectionManager.h"

namespace game {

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
  // Without a target building no walk starts, but the laborer still leaves the selection.
  MoveToBuilding();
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

// The target building must be set to this same building beforehand, because OnReachedGate reads
// the field and not this argument.
void Labor::MoveToBuilding(Building& building) {
  if (!cameraController) cameraController = scene().FindObjectOfType<CameraController>(true);
  if (cameraController) cameraController->canPan = true;
  // Read before IncreaseLaborCount: a count of 2 sends this laborer to gatePosition[2], the third
  // gate. If there is no such gate, the walk is skipped but the count is still raised.
  const int gate = building.totalLaborAtBuilding;
  if (gate >= 0 && gate < static_cast<int>(building.gatePosition.size()) && building.gatePosition[gate]) {
    if (NPCController* npc = Controller())
      npc->StartMoving(*building.gatePosition[gate], [this] { OnReachedGate(); });
  }
  building.IncreaseLaborCount();
}

void Labor::OnReachedGate() {
  Building* building = targetBuilding.get();
  // The building may be finished or gone by the time the walk ends; the laborer then moves on
  // without hammering.
  if (!building || building->isBuildingBuilt) {
    OnBuildingCompleted();
    return;
  }
  if (AudioManager::Instance) AudioManager::Instance->PlayLoopingSFX(AudioManager::Instance->HammerSound());
  if (NPCController* npc = Controller()) npc->ForceToAnimation("Hammer");
  building->RegisterLaborArrival(transform());
  // Checked after this laborer's own arrival is registered, so the arrival that completes the crew
  // starts the work.
  if (building->AreEnoughLaborsReached()) building->StartConstruction();
}

void Labor::OnBuildingCompleted() {
  engine::Log::Info("OnBuildingCompleted");
  buildingManager = scene().FindObjectOfType<BuildingManager>(true);
  // The manager's current building replaces the old target, so the test below sees the next job;
  // none, or one already built, means leaving.
  targetBuilding = buildingManager ? buildingManager->currentBuilding.get() : nullptr;
  if (targetBuilding && !targetBuilding->isBuildingBuilt)
    MoveToBuilding(*targetBuilding);
  else
    MoveToLeavePosition();
}

void Labor::MoveToLeavePosition() {
  if (!buildingManager) buildingManager = scene().FindObjectOfType<BuildingManager>(true);
  NPCController* npc = Controller();
  // Without an exit point the laborer stays where it is and is not destroyed.
  if (!npc || !buildingManager || !buildingManager->exitPosition) return;
  npc->StartMoving(*buildingManager->exitPosition, [this] { scene().Destroy(object()); });
}

}  // namespace game
