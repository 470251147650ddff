/*
 * Spawns a piece of change at the start marker and slides it to a random spot around the target
 * marker. Each piece is kept in coinSpawned so that DestroySpawnedCash can remove them together.
 */
#include "game/shop/checkout/CashSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace game {

void CashSpawner::GiveOneCentChange() {
  SpawnCash(silverCoinPrefab);
}

void CashSpawner::GiveFiveOrMoreChange() {
  SpawnCash(brownCoinPrefab);
}

void CashSpawner::GiveDollarChange() {
  SpawnCash(dollarPrefab);
}

void CashSpawner::SpawnCash(const engine::Template* prefab) {
  if (!prefab || !*prefab || !startPosition || !targetPosition) {
    engine::Log::Warning("CashSpawner has no cash template or markers");
    return;
  }
  engine::SceneObject& piece = scene().Spawn(*prefab, startPosition->position(), glm::quat(1, 0, 0, 0));
  coinSpawned.emplace_back(piece);
  glm::vec3 offset;
  // Each axis is drawn separately, so pieces scatter instead of stacking; 0.5 allows half a unit
  // either way.
  offset.x = engine::Random::Range(-randomOffset.x, randomOffset.x);
  offset.y = engine::Random::Range(-randomOffset.y, randomOffset.y);
  offset.z = engine::Random::Range(-randomOffset.z, randomOffset.z);
  engine::Tweens::Move(piece.transform(), targetPosition->position() + offset, moveDuration)
      .SetEase(engine::Ease::OutQuad);
}

void CashSpawner::DestroySpawnedCash() {
  // A piece already destroyed elsewhere leaves an empty reference, which is skipped.
  for (auto& piece : coinSpawned)
    if (piece) scene().Destroy(*piece);
  coinSpawned.clear();
}

}  // namespace game
