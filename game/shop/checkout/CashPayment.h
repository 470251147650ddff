#pragma once
// The cash a customer holds out: tapped from the counter seat, it opens the
// register.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shop/floor/IInteractable.h"

namespace game {

class CounterManager;

class CashPayment : public engine::Component, public IInteractable {
 public:
  engine::Ref<CounterManager> counterManager;

  void Interact() override;
  CounterManager* GetCounterManager();
};

}  // namespace game
