#pragma once
// Drops the bills and coins the player hands back as change onto the counter,
// and clears them away when the payment is taken or the change is reset.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TransformRef.h"

namespace game {

class CashSpawner : public engine::Component {
 public:
  const engine::Template* dollarPrefab = nullptr;
  const engine::Template* silverCoinPrefab = nullptr;
  const engine::Template* brownCoinPrefab = nullptr;
  engine::TransformRef startPosition;
  engine::TransformRef targetPosition;
  float moveDuration = 1.0f;
  glm::vec3 randomOffset{0.5f, 0.5f, 0.5f};
  std::vector<engine::Ref<engine::SceneObject>> coinSpawned;

  void GiveOneCentChange();
  void GiveFiveOrMoreChange();
  void GiveDollarChange();
  void SpawnCash(const engine::Template* prefab);
  void DestroySpawnedCash();
};

}  // namespace game
