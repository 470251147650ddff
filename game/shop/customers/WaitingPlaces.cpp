/*
 * Finds the nearest waiting place that no other customer has taken, in one pass over the list.
 */
#include "game/shop/customers/WaitingPlaces.h"

#include <limits>

#include "engine/core/Transform.h"
#include "game/shop/customers/StoreNPCController.h"

namespace game {

engine::Transform* WaitingPlaces::NearestFree(glm::vec3 near, const StoreNPCController& self) const {
  engine::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const engine::TransformRef& place : places) {
    if (!place) continue;
    const glm::vec3 at = place->position();
    const float d = glm::distance(at, near);
    // Distance is compared first, so the taken check runs just for a place that would win; on a
    // tie the earlier one stays.
    if (d < bestDistance && !StoreNPCController::IsPlaceTaken(self, at)) {
      best = place.get();
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace game
