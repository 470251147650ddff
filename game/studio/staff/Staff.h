#pragma once
// A staff candidate on the lot: hired, it glides into the room of its kind;
// rejected, it is removed. It can be dragged onto its room too.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/studio/model/Crew.h"
#include "game/studio/staff/CharacterInfo.h"
#include "game/studio/staff/IStaff.h"
#include "game/studio/staff/StaffType.h"

namespace engine {
class NavAgent;
}

namespace game {

class DragToDropOn;
class NPCController;
class StaffRoom;
class StaffSpawner;

class Staff : public engine::Component, public IStaff {
 public:
  static constexpr float kGlideSeconds = 0.5f;
  static constexpr float kExitReach = 1.5f;

  StaffType staffType = StaffType::None;
  StaffRecord staff;
  engine::Ref<NPCController> npcController;
  engine::Ref<engine::NavAgent> navAgent;
  engine::Ref<DragToDropOn> dragAndDrop;
  engine::Ref<StaffRoom> currentRoom;
  glm::vec3 originalPosition{0.0f};
  engine::Ref<StaffSpawner> staffSpawner;
  // Set once the glide into its room has ended.
  bool isHired = false;
  // On its way off the lot.
  bool isLeaving = false;

  void OnCreate() override;
  void OnStart() override;

  void OnHired() override;
  void OnRejected() override;
  void GetStaffInformation();
  void SetNavigation(bool enabled);
  // Walks off the lot through the exit and is removed there.
  void GoToExitDoor();
  void DestroyThis();

  // The candidate as the crew keeps a hire.
  CrewHire Describe() const;

 private:
  void TakeParts();
};

}  // namespace game
