#pragma once
// The four staff rooms, lit one at a time while a candidate is dragged, and
// the point from which the camera overlooks the lot before a candidate is shown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/TransformRef.h"
#include "game/studio/staff/StaffRoom.h"

namespace game {

class StaffRoomManager : public engine::Component, public engine::SingleInstance<StaffRoomManager> {
 public:
  engine::Ref<StaffRoom> actorRoom, writerRoom, directorRoom, productionRoom;
  engine::TransformRef overviewTransform;

  void OnCreate() override;
  void OnDestroy() override;

  // Lights the room of this kind and turns the other three off (None: all off).
  void SetStaffRoom(StaffType type);
  void DisableAllStaffRoom();
  // The room of this kind, or null (None matches no room).
  StaffRoom* Room(StaffType type) const;
};

}  // namespace game
