#include "game/shop/checkout/CardPayment.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/shell/AudioManager.h"
#include "game/shop/checkout/CounterManager.h"

namespace game {

void CardPayment::Interact() {
  if (AudioManager::Instance) AudioManager::Instance->PlayPickSound();
  engine::Log::Info("CardPayment Interact");
  CounterManager* counter = GetCounterManager();
  // Only from the seat; otherwise it stays in the customer's hand.
  // A second tap before the item is gone at the end of the frame takes nothing.
  if (!counter || !CounterManager::isPlayerOnCounter || object().isDestroyed()) return;
  counter->ProcessPayment(false);
  scene().Destroy(object());
}

CounterManager* CardPayment::GetCounterManager() {
  if (!counterManager) counterManager = scene().FindObjectOfType<CounterManager>(true);
  return counterManager.get();
}

}  // namespace game
