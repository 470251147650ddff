#include "game/studio/staff/Staff.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/tween/Tween.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/DragToDropOn.h"
#include "game/studio/construction/NPCController.h"
#include "game/studio/model/StudioModel.h"
#include "game/studio/staff/CharacterCustomization.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffRoomManager.h"
#include "game/studio/staff/StaffSpawner.h"

namespace game {

void Staff::TakeParts() {
  if (!npcController) npcController = GetComponent<NPCController>();
  if (!navAgent) navAgent = GetComponent<engine::NavAgent>();
  if (!dragAndDrop) dragAndDrop = GetComponent<DragToDropOn>();
}

void Staff::OnCreate() {
  TakeParts();
  if (!dragAndDrop) return;
  // The drag reaches the rooms only while a room manager exists.
  dragAndDrop->lightUpRoom = [this] {
    if (!StaffRoomManager::Instance) return;
    StaffRoomManager::Instance->SetStaffRoom(staffType);
    // From the candidate's close view the room is out of sight: the view takes it in.
    StaffRoom* room = StaffRoomManager::Instance->Room(staffType);
    if (room && CharacterSelectionManager::Instance)
      CharacterSelectionManager::Instance->FrameDrag(
          transform(), room->HirePosition ? room->HirePosition->position() : room->transform().position());
  };
  dragAndDrop->dropOnRoom = [this](engine::SceneObject& hit) {
    auto* room = hit.GetComponent<StaffRoom>();
    if (!room) return false;
    room->OnDropObject(object());
    return true;
  };
  dragAndDrop->turnOffRooms = [this] {
    if (StaffRoomManager::Instance) StaffRoomManager::Instance->DisableAllStaffRoom();
    if (CharacterSelectionManager::Instance) CharacterSelectionManager::Instance->FrameAfterDrag(transform());
  };
}

// GoToExitDoor can show a candidate that has not started yet. Its OnStart may then come after the
// walk was ordered, and without the isLeaving test it would switch navigation off again.
void Staff::OnStart() {
  originalPosition = transform().position();
  // Candidates stand (or are dragged, or glide) until they walk off the lot.
  if (!isLeaving) SetNavigation(false);
}

CrewHire Staff::Describe() const {
  CrewHire hire;
  hire.kind = staffType;
  if (auto* look = GetComponent<CharacterCustomization>()) {
    hire.name = look->GetFullName().value_or(object().name);
    hire.female = look->isFemale;
    hire.outfit = {look->currentShirtIndex, look->currentHeadIndex, look->currentGlassesIndex,
                   look->currentShoesIndex};
  } else {
    hire.name = object().name;
  }
  if (staff) hire.record = staff->characterName;
  return hire;
}

void Staff::OnHired() {
  // The record the panel showed is the one hired: the movie's box office reads it.
  if (StaffManager::Instance) GetStaffInformation();
  currentRoom = StaffRoomManager::Instance ? StaffRoomManager::Instance->Room(staffType) : nullptr;
  if (staffType == StaffType::Actor && CinemaActors::Instance) {
    // The cast is always the actor hired last.
    CinemaActors::Instance->characterCustomizations.clear();
    CinemaActors::Instance->AddActor(GetComponent<CharacterCustomization>());
  }
  StudioModel::Of(scene()).crew.Hire(Describe());

  // The rest of the row leaves first, so that the selection presents nobody
  // of this kind again: the next row opens on its own first candidate.
  if (staffSpawner) staffSpawner->DismissOthers(*this);
  if (CharacterSelectionManager::Instance) CharacterSelectionManager::Instance->RemoveCharacter(object());

  engine::Ref<Staff> self = this;
  auto arrived = [self] {
    if (!self) return;
    if (self->npcController) self->npcController->SetAnimationTrigger("Idle");
    if (StaffManager::Instance) StaffManager::Instance->SetStaffPanel(false);
    self->isHired = true;
    if (self->staffSpawner) self->staffSpawner->OnStaffHired(*self);
  };
  StaffRoom* room = currentRoom.get();
  if (!room || !room->HirePosition) {
    arrived();
    return;
  }
  engine::Transform& t = transform();
  engine::Tweens::NewSequence(object())
      .Append(engine::Tweens::Move(t, room->HirePosition->position(), kGlideSeconds))
      .Join(engine::Tweens::Turn(t, room->HirePosition->rotation(), kGlideSeconds))
      .OnComplete(arrived);
}

void Staff::OnRejected() {
  // The selection and the spawner are both handed the live object, so they must let go of it
  // before it is destroyed.
  if (CharacterSelectionManager::Instance) CharacterSelectionManager::Instance->RemoveCharacter(object());
  if (staffSpawner) staffSpawner->OnStaffRejected(*this);
  scene().Destroy(object());
}

void Staff::GetStaffInformation() {
  // Takes whichever record the panel drew last, so call it while this candidate is the one
  // presented; after the next draw it would get another candidate's record.
  staff = StaffManager::Instance ? StaffManager::Instance->currentScriptableStaff : nullptr;
}

void Staff::SetNavigation(bool enabled) {
  // Fills only references that are still empty, which covers a call made before OnCreate.
  TakeParts();
  if (npcController) npcController->SetEnabled(enabled);
  if (navAgent) navAgent->SetEnabled(enabled);
}

void Staff::GoToExitDoor() {
  // A candidate never presented is still hidden; it walks off in sight.
  isLeaving = true;
  object().SetActive(true);
  SetNavigation(true);
  if (!npcController) return;
  npcController->ResetState();
  // Leavers crowd the exit point; anywhere in the gateway counts as out.
  npcController->arrivalThreshold = kExitReach;
  auto* buildings = scene().FindObjectOfType<BuildingManager>(true);
  if (!buildings || !buildings->exitPosition) return;
  engine::Ref<engine::SceneObject> self = object();
  npcController->StartMoving(*buildings->exitPosition, [self] {
    if (self) self->scene().Destroy(*self);
  });
}

void Staff::DestroyThis() {
  scene().Destroy(object());
}

}  // namespace game
