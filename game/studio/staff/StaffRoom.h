#pragma once
// A room of one staff kind: where hired or dropped staff of that kind stand.
// Its highlight and pick volume are on only while a candidate of its kind is
// dragged (StaffRoomManager), so a candidate can be dropped only on its own room.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformRef.h"
#include "game/studio/staff/StaffType.h"

namespace engine {
class Outline;
class Shape;
class SceneObject;
}  // namespace engine

namespace game {

class StaffRoom : public engine::Component {
 public:
  StaffType roomType = StaffType::None;
  engine::TransformRef HirePosition;
  engine::TransformRef ExitPosition;
  // Taken from the room's own object when not set.
  engine::Ref<engine::Outline> outline;
  engine::Ref<engine::Shape> pickVolume;

  void OnStart() override { Initialization(); }
  void Initialization();

  // Puts the character at the hire point (its rotation unchanged).
  void OnDropObject(engine::SceneObject& character);
  void ShowStaffPanel();
  void HideStaffPanel();
  engine::Outline* GetOutline() const { return outline.get(); }
  engine::Shape* GetCollider() const { return pickVolume.get(); }
  // Switches highlight and pick volume together.
  void SetLit(bool lit);
  bool isLit() const;
};

}  // namespace game
