#pragma once
// Puts a row of candidates of one staff kind on the lot and hands them to the
// character selection; brings a few more when the last one was rejected.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/TransformRef.h"
#include "game/studio/model/Crew.h"
#include "game/studio/staff/CharacterInfo.h"
#include "game/studio/staff/StaffType.h"

namespace game {

class CharacterSelectionManager;
class Staff;
class StaffRoom;

class StaffSpawner : public engine::Component {
 public:
  StaffType staffType = StaffType::None;
  // Element 0 for draws above one half, element 1 otherwise.
  std::array<engine::Template, 2> laborPrefabs;
  engine::TransformRef spawnPosition;
  int initialLaborCount = 3;
  int additionalLaborCount = 2;
  float spacing = 1.0f;
  std::vector<engine::Ref<Staff>> spawnedStaff;
  engine::Ref<Staff> hiredStaff;
  bool isSpawnOnStart = false;
  engine::Ref<CharacterSelectionManager> characterSelectionManager;

  void OnStart() override;

  void SpawnStaffs(int count);
  void SpawnStaffs() { SpawnStaffs(initialLaborCount); }
  void OnStaffHired(Staff& staff);
  void OnStaffRejected(Staff& staff);
  // Takes every candidate but the hired one out of the selection and this
  // row, and sends them off the lot.
  void DismissOthers(Staff& hired);
  void DestroyAllSpawnedStaff();
  void ResetSpawner();
  // A kept row coming back: each candidate with its name and look, presented
  // as a new row is.
  void SpawnKept(const std::vector<CrewHire>& row);
  // A kept hire standing in its room again, with the record it was hired on.
  Staff* PlaceHired(const CrewHire& hire, StaffRoom* room, StaffRecord record);

  // Where candidate i of a row stands, along world z from the spawn point.
  static float RowOffset(int i, float spacing);

 private:
  engine::SceneObject& SpawnKeptCharacter(const CrewHire& who, glm::vec3 at, glm::quat turn);
};

}  // namespace game
