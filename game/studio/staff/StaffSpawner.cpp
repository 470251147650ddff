/*
 * Spawns rows of candidates, marks each with its spawner and kind, and feeds them to the character
 * selection. spawnedStaff is the shared list: a rejection removes one entry and brings a new row
 * once it is empty, DismissOthers clears out those not hired, and a reset destroys the row and
 * starts again. Its refs can be null, so each is tested before use.
 */
#include "game/studio/staff/StaffSpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/Staff.h"

namespace game {

void StaffSpawner::OnStart() {
  if (!characterSelectionManager) characterSelectionManager = CharacterSelectionManager::Instance;
  if (isSpawnOnStart) SpawnStaffs();
}

// Alternates sides going outward, negative first: with spacing 1, i = 0 to 4 gives 0, -1, 1, -2,
// 2. The integer division puts i = 3 and i = 4 both two spacings out.
float StaffSpawner::RowOffset(int i, float spacing) {
  if (i == 0) return 0.0f;
  const float offset = spacing * static_cast<float>((i + 1) / 2);
  return i % 2 == 1 ? -offset : offset;
}

void StaffSpawner::SpawnStaffs(int count) {
  if (!spawnPosition) return;
  // A row asked for before this component's first frame still reaches the selection.
  if (!characterSelectionManager) characterSelectionManager = CharacterSelectionManager::Instance;
  const glm::vec3 at = spawnPosition->position();
  const glm::quat turn = spawnPosition->rotation();
  for (int i = 0; i < count; ++i) {
    const glm::vec3 position = at + glm::vec3(0, 0, RowOffset(i, spacing));
    const engine::Template& prefab = engine::Random::Value() > 0.5f ? laborPrefabs[0] : laborPrefabs[1];
    engine::SceneObject& character = scene().Spawn(prefab, position, turn);
    if (auto* staff = character.GetComponent<Staff>()) {
      staff->staffSpawner = this;
      staff->staffType = staffType;
      spawnedStaff.emplace_back(staff);
    }
    if (characterSelectionManager) characterSelectionManager->AddCharacter(character);
  }
  // Runs once, after the whole row has been added, and even when count is 0.
  if (characterSelectionManager) characterSelectionManager->Initialization(staffType);
}

void StaffSpawner::OnStaffHired(Staff& staff) {
  hiredStaff = &staff;
}

void StaffSpawner::OnStaffRejected(Staff& staff) {
  // Null entries go too; otherwise a dead ref would keep the row from counting as empty.
  std::erase_if(spawnedStaff, [&](const engine::Ref<Staff>& s) { return !s || s.get() == &staff; });
  if (spawnedStaff.empty()) SpawnStaffs(additionalLaborCount);
}

void StaffSpawner::DismissOthers(Staff& hired) {
  // Leavers are gathered and dropped from spawnedStaff before the selection or the staff are
  // called, so the last loop walks a local list those calls cannot change. Unlike a rejection,
  // emptying the row here brings no new candidates.
  std::vector<engine::Ref<Staff>> leaving;
  for (const auto& s : spawnedStaff)
    if (s && s.get() != &hired && !s->isHired) leaving.push_back(s);
  std::erase_if(spawnedStaff, [&](const engine::Ref<Staff>& s) {
    return !s || std::find(leaving.begin(), leaving.end(), s) != leaving.end();
  });
  for (const auto& s : leaving) {
    if (characterSelectionManager) characterSelectionManager->RemoveLastCharacter(s->object());
    s->GoToExitDoor();
  }
}

void StaffSpawner::DestroyAllSpawnedStaff() {
  for (const auto& s : spawnedStaff)
    if (s) scene().Destroy(s->object());
  spawnedStaff.clear();
}

void StaffSpawner::ResetSpawner() {
  DestroyAllSpawnedStaff();
  SpawnStaffs(initialLaborCount);
}

}  // namespace game
