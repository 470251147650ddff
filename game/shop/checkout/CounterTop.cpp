/*
 * Forwards the interaction to a CounterManager found in its parents and then kept; without one,
 * nothing happens.
 */
#include "game/shop/checkout/CounterTop.h"

#include "game/shop/checkout/CounterManager.h"

namespace game {

void CounterTop::Interact() {
  if (!counterManager) counterManager = object().GetComponentInParent<CounterManager>();
  if (counterManager) counterManager->Interact();
}

}  // namespace game
