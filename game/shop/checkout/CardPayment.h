#pragma once
// The bank card a customer holds out: tapped from the counter seat, it opens
// the keypad.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shop/floor/IInteractable.h"

namespace game {

class CounterManager;

class CardPayment : public engine::Component, public IInteractable {
 public:
  engine::Ref<CounterManager> counterManager;

  void Interact() override;
  CounterManager* GetCounterManager();
};

}  // namespace game
