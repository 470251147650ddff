/*
 * Keeps the objective label in step with currentState, which can change by two routes. SetState
 * checks the order of the cycle and refreshes the label at once, while a direct write is accepted
 * unchecked and noticed by the per-frame comparison with previousState.
 */
#include "game/shop/hud/StoreObjectiveManager.h"

#include "engine/ui/Text.h"

namespace game {

std::string ShopObjectiveText(ShopObjectiveState state) {
  switch (state) {
    case ShopObjectiveState::None:
      return "";
    case ShopObjectiveState::PickBox:
      return "Pick up the box.";
    case ShopObjectiveState::PlaceItem:
      return "Place the item at rack.";
    case ShopObjectiveState::OpenShop:
      return "Open your shop for customers.";
    case ShopObjectiveState::EnterCounter:
      return "Enter the counter area.";
    case ShopObjectiveState::ServeCustomer:
      return "Serve the customers.";
    case ShopObjectiveState::PlaceOrder:
      return "Place the order.";
  }
  return "Unknown objective.";
}

void StoreObjectiveManager::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void StoreObjectiveManager::OnDestroy() {
  ReleaseInstance(this);
}

void StoreObjectiveManager::OnStart() {
  previousState = currentState;
  // previousState was copied before this change, so after a start from None the first OnUpdate
  // writes the label once more.
  if (currentState == ShopObjectiveState::None || currentState == ShopObjectiveState::PlaceOrder)
    currentState = ShopObjectiveState::PickBox;
  UpdateObjectiveUI();
}

void StoreObjectiveManager::OnUpdate() {
  if (currentState == previousState) return;
  UpdateObjectiveUI();
  previousState = currentState;
}

void StoreObjectiveManager::SetState(ShopObjectiveState newState) {
  const int next = static_cast<int>(newState);
  const int current = static_cast<int>(currentState);
  // From PickBox (1) only PlaceItem (2) passes; a repeated 1 or a jump to OpenShop (3) is ignored
  // without a message.
  const bool isNext = next == current + 1 && next <= static_cast<int>(ShopObjectiveState::PlaceOrder);
  const bool restarts =
      newState == ShopObjectiveState::PickBox && currentState == ShopObjectiveState::PlaceOrder;
  if (!isNext && !restarts) return;
  currentState = newState;
  UpdateObjectiveUI();
  // Matching the two here keeps the next OnUpdate from writing the same text again.
  previousState = currentState;
}

void StoreObjectiveManager::UpdateObjectiveUI() {
  if (objectiveTextUI) objectiveTextUI->text = ShopObjectiveText(currentState);
}

}  // namespace game
