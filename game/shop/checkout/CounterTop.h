#pragma once
// The counter's surface the player looks at: acting on it sits the player
// down at the counter it belongs to, when the counter's manager lives on
// another object of the counter.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shop/floor/IInteractable.h"

namespace game {

class CounterManager;

class CounterTop : public engine::Component, public IInteractable {
 public:
  engine::Ref<CounterManager> counterManager;

  void Interact() override;
};

}  // namespace game
