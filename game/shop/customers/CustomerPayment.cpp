/*
 * Spawns the chosen payment as a child of this object, so it moves along with the hand; an unset
 * template leaves the previous payment ref unchanged.
 */
#include "game/shop/customers/CustomerPayment.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {

void CustomerPayment::SpawnPayment(bool useCash) {
  const engine::Template& tmpl = useCash ? cashPrefab : cardPrefab;
  if (!tmpl) {
    engine::Log::Warning("No {} payment item to hand over", useCash ? "cash" : "card");
    return;
  }
  payment = scene().Spawn(tmpl, transform().position(), transform().rotation(), &transform());
}

}  // namespace game
