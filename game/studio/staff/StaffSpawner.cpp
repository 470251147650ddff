/*
 * Sets candidates out in a row around the spawn point, ties each one's Staff to this spawner and
 * hands the characters to the selection, which is initialised once the row is complete. New rows
 * pick their prefab at random, while kept rows and kept hires share SpawnKeptCharacter, which
 * restores name and look. spawnedStaff holds the staff made here: rejecting the last one in it
 * brings a further row, and a hire can send the other candidates away.
 */
#include "game/studio/staff/StaffSpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/studio/staff/CharacterCustomization.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/RandomCharacterCustomization.h"
#include "game/studio/staff/Staff.h"
#include "game/studio/staff/StaffRoom.h"

namespace game {

void StaffSpawner::OnStart() {
  if (!characterSelectionManager) characterSelectionManager = CharacterSelectionManager::Instance;
  if (isSpawnOnStart) SpawnStaffs();
}

// Candidates alternate around the spawn point, odd ones on the negative side. With spacing 1, the
// whole-number division gives 0, -1, 1, -2, 2 for i from 0 to 4.
float StaffSpawner::RowOffset(int i, float spacing) {
  if (i == 0) return 0.0f;
  const float offset = spacing * static_cast<float>((i + 1) / 2);
  return i % 2 == 1 ? -offset : offset;
}

void StaffSpawner::SpawnStaffs(int count) {
  // Without a spawn point nothing is made and the selection is not initialised either.
  if (!spawnPosition) return;
  // A row asked for before this component's first frame still reaches the selection.
  if (!characterSelectionManager) characterSelectionManager = CharacterSelectionManager::Instance;
  const glm::vec3 at = spawnPosition->position();
  const glm::quat turn = spawnPosition->rotation();
  for (int i = 0; i < count; ++i) {
    const glm::vec3 position = at + glm::vec3(0, 0, RowOffset(i, spacing));
    const engine::Template& prefab = engine::Random::Value() > 0.5f ? laborPrefabs[0] : laborPrefabs[1];
    engine::SceneObject& character = scene().Spawn(prefab, position, turn);
    // A character without a Staff still joins the selection below, but is not tracked in
    // spawnedStaff.
    if (auto* staff = character.GetComponent<Staff>()) {
      staff->staffSpawner = this;
      staff->staffType = staffType;
      spawnedStaff.emplace_back(staff);
    }
    if (characterSelectionManager) characterSelectionManager->AddCharacter(character);
  }
  if (characterSelectionManager) characterSelectionManager->Initialization(staffType);
}

engine::SceneObject& StaffSpawner::SpawnKeptCharacter(const CrewHire& who, glm::vec3 at, glm::quat turn) {
  // The kept flag chooses the prefab, so element 1 of laborPrefabs has to stay the female one or
  // kept people come back on the other body.
  engine::SceneObject& character = scene().Spawn(laborPrefabs[who.female ? 1 : 0], at, turn);
  // Dressed as it was, not at random.
  if (auto* dresser = character.GetComponent<RandomCharacterCustomization>()) dresser->isCustomized = true;
  if (auto* look = character.GetComponent<CharacterCustomization>()) look->Keep(who.name, who.outfit);
  if (auto* staff = character.GetComponent<Staff>()) {
    staff->staffSpawner = this;
    staff->staffType = staffType;
    spawnedStaff.emplace_back(staff);
  }
  return character;
}

void StaffSpawner::SpawnKept(const std::vector<CrewHire>& row) {
  // An empty kept row leaves the selection untouched, whereas SpawnStaffs initialises it even for
  // a count of 0.
  if (!spawnPosition || row.empty()) return;
  if (!characterSelectionManager) characterSelectionManager = CharacterSelectionManager::Instance;
  const glm::vec3 at = spawnPosition->position();
  const glm::quat turn = spawnPosition->rotation();
  for (size_t i = 0; i < row.size(); ++i) {
    engine::SceneObject& character =
        SpawnKeptCharacter(row[i], at + glm::vec3(0, 0, RowOffset(static_cast<int>(i), spacing)), turn);
    if (characterSelectionManager) characterSelectionManager->AddCharacter(character);
  }
  if (characterSelectionManager) characterSelectionManager->Initialization(staffType);
}

Staff* StaffSpawner::PlaceHired(const CrewHire& hire, StaffRoom* room, StaffRecord record) {
  // Made in the row, on the walkable ground, then set down in its room as a
  // hire's glide would (the room's floor is off the walkable surface).
  const glm::vec3 at = spawnPosition ? spawnPosition->position() : glm::vec3(0.0f);
  const glm::quat turn = spawnPosition ? spawnPosition->rotation() : glm::quat(1, 0, 0, 0);
  engine::SceneObject& character = SpawnKeptCharacter(hire, at, turn);
  auto* staff = character.GetComponent<Staff>();
  if (staff) staff->SetNavigation(false);
  if (room && room->HirePosition)
    character.transform().SetPositionAndRotation(room->HirePosition->position(), room->HirePosition->rotation());
  character.SetActive(true);
  // Null tells the caller that the prefab has no Staff; the character itself stays in the scene.
  if (!staff) return nullptr;
  staff->staff = std::move(record);
  staff->currentRoom = room;
  // SpawnKeptCharacter has also listed this one in spawnedStaff, so the flag is what keeps
  // DismissOthers from sending it off with the candidates.
  staff->isHired = true;
  hiredStaff = staff;
  return staff;
}

void StaffSpawner::OnStaffHired(Staff& staff) {
  hiredStaff = &staff;
}

void StaffSpawner::OnStaffRejected(Staff& staff) {
  // Empty references go along with the rejected one, so they cannot keep the row from counting as
  // empty. In a row of three, the first two rejections only shorten it and the third brings
  // additionalLaborCount more.
  std::erase_if(spawnedStaff, [&](const engine::Ref<Staff>& s) { return !s || s.get() == &staff; });
  if (spawnedStaff.empty()) SpawnStaffs(additionalLaborCount);
}

void StaffSpawner::DismissOthers(Staff& hired) {
  std::vector<engine::Ref<Staff>> leaving;
  for (const auto& s : spawnedStaff)
    if (s && s.get() != &hired && !s->isHired) leaving.push_back(s);
  // The leavers are off the row before any of them is called, and the loop below walks its own
  // list, so changes those calls make to spawnedStaff cannot upset it.
  std::erase_if(spawnedStaff, [&](const engine::Ref<Staff>& s) {
    return !s || std::find(leaving.begin(), leaving.end(), s) != leaving.end();
  });
  for (const auto& s : leaving) {
    if (characterSelectionManager) characterSelectionManager->RemoveLastCharacter(s->object());
    s->GoToExitDoor();
  }
}

void StaffSpawner::DestroyAllSpawnedStaff() {
  // Hired staff still listed here are destroyed too, as isHired is not checked.
  for (const auto& s : spawnedStaff)
    if (s) scene().Destroy(s->object());
  spawnedStaff.clear();
}

void StaffSpawner::ResetSpawner() {
  DestroyAllSpawnedStaff();
  SpawnStaffs(initialLaborCount);
}

}  // namespace game
