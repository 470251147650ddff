/*
 * Maps each objective state to its HUD sentence.
 */
#include "game/shop/guidance/StoreObjectiveManager.h"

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
  // Reached only by a value cast from outside the enumerators, such as 7. The switch has no
  // default, so compilers can warn when a new state lacks a case.
  return "Unknown objective.";
}

}  // namespace game
