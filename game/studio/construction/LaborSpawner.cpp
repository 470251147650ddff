/*
 * Spawns a row of laborers around one point and feeds them to the character selection. The order
 * matters: the selection list is cleared, filled one laborer at a time, and initialized after the
 * last. Each laborer is also given the first building as its target, so a later hire knows where
 * to walk.
 */
#include "game/studio/construction/LaborSpawner.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/Labor.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/StaffType.h"

namespace game {

float LaborSpawner::RowOffset(int index, float spacing) {
  if (index == 0) return 0.0f;
  // Integer division pairs the indexes: 3 and 4 both give 2, so with spacing 1.5 they stand at -3
  // and +3.
  const float step = spacing * static_cast<float>((index + 1) / 2);
  return index % 2 == 1 ? -step : step;
}

void LaborSpawner::OnStart() {
  SpawnLabors();
}

void LaborSpawner::SpawnLabors() {
  buildingManager = scene().FindObjectOfType<BuildingManager>(true);
  characterSelection = CharacterSelectionManager::Instance;
  if (characterSelection) characterSelection->ClearList();
  if (!laborPrefab || !spawnPosition) return;
  const glm::vec3 at = spawnPosition->position();
  const glm::quat facing = spawnPosition->rotation();
  for (int i = 0; i < laborCount; ++i) {
    engine::SceneObject& labor =
        scene().Spawn(laborPrefab, at + glm::vec3(0, 0, RowOffset(i, spacing)), facing);
    if (characterSelection) characterSelection->AddCharacter(labor);
    if (auto* l = labor.GetComponent<Labor>()) {
      // An empty building list gives a null target, and a hired laborer then has nowhere to walk.
      Building* first = buildingManager && !buildingManager->buildings.empty()
                            ? buildingManager->buildings[0].get()
                            : nullptr;
      l->SetTargetBuilding(first);
    }
  }
  if (characterSelection) characterSelection->Initialization(StaffType::None);
}

}  // namespace game
