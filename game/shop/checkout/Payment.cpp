#include "game/shop/checkout/Payment.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/model/ShopModel.h"

namespace game {

void Payment::Interact() {
  ShopModel::Of(scene()).ReachPayment(byCash);
  engine::Log::Info(byCash ? "CashPayment Interact" : "CardPayment Interact");
  CounterManager* counter = GetCounterManager();
  // Only from the seat; otherwise it stays in the customer's hand.
  // A second tap before the item is gone at the end of the frame takes nothing.
  if (!counter || !CounterManager::isPlayerOnCounter || object().isDestroyed()) return;
  counter->ProcessPayment(byCash);
  scene().Destroy(object());
}

CounterManager* Payment::GetCounterManager() {
  if (!counterManager) counterManager = scene().FindObjectOfType<CounterManager>(true);
  return counterManager.get();
}

}  // namespace game
