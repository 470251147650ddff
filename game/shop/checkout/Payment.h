#pragma once
// The bank card or the cash a customer holds out: tapped from the counter
// seat, it opens the keypad (card) or the register (cash) and is gone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shop/floor/IInteractable.h"

namespace game {

class CounterManager;

class Payment : public engine::Component, public IInteractable {
 public:
  bool byCash = false;
  engine::Ref<CounterManager> counterManager;

  void Interact() override;
  CounterManager* GetCounterManager();
};

}  // namespace game
