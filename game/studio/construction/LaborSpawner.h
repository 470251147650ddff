#pragma once
// Puts the row of laborer candidates on the lot when the studio starts and
// hands them to the character selection, which presents the first.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/TransformRef.h"

namespace game {

class BuildingManager;
class CharacterSelectionManager;

class LaborSpawner : public engine::Component {
 public:
  engine::Template laborPrefab;
  engine::TransformRef spawnPosition;
  int laborCount = 5;
  float spacing = 1.0f;
  engine::Ref<BuildingManager> buildingManager;
  engine::Ref<CharacterSelectionManager> characterSelection;

  void OnStart() override;
  void SpawnLabors();

  // Along the world z axis: 0, -1, +1, -2, +2, ... times the spacing.
  static float RowOffset(int index, float spacing);
};

}  // namespace game
