/*
 * Finds a room by staff kind and lights it through StaffRoom::SetLit, darkening the others in the
 * same pass. No record of the lit room is kept; each call rewrites every room that is set.
 */
#include "game/studio/staff/StaffRoomManager.h"

namespace game {

void StaffRoomManager::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void StaffRoomManager::OnDestroy() {
  ReleaseInstance(this);
}

StaffRoom* StaffRoomManager::Room(StaffType type) const {
  switch (type) {
    case StaffType::Actor:
      return actorRoom.get();
    case StaffType::Writer:
      return writerRoom.get();
    case StaffType::Director:
      return directorRoom.get();
    case StaffType::Production:
      return productionRoom.get();
    case StaffType::None:
      break;
  }
  return nullptr;
}

void StaffRoomManager::SetStaffRoom(StaffType type) {
  // Null for None or an unset room. The loop skips null rooms, so nothing matches and all go dark.
  StaffRoom* lit = Room(type);
  for (StaffRoom* room : {actorRoom.get(), writerRoom.get(), directorRoom.get(), productionRoom.get()})
    if (room) room->SetLit(room == lit);
}

void StaffRoomManager::DisableAllStaffRoom() {
  SetStaffRoom(StaffType::None);
}

}  // namespace game
