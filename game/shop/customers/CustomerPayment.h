#pragma once
// The point in a customer's hand where its payment (cash or a bank card)
// appears for the player to take.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace game {

class CustomerPayment : public engine::Component {
 public:
  engine::Template cashPrefab;
  engine::Template cardPrefab;
  // The payment item last created.
  engine::Ref<engine::SceneObject> payment;

  void SpawnPayment(bool useCash);
};

}  // namespace game
