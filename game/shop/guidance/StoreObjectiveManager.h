#pragma once
// The shop's objective line: one sentence on the HUD that follows the shop's
// working cycle. Other shop components advance it with SetState, or write
// currentState directly; a direct write shows on the next frame.
#include <string>

#include "game/shell/ObjectiveLine.h"

namespace game {

enum class ShopObjectiveState {
  None = 0,
  PickBox = 1,
  PlaceItem = 2,
  OpenShop = 3,
  EnterCounter = 4,
  ServeCustomer = 5,
  PlaceOrder = 6,
};

// The line shown for a state; "Unknown objective." for a value outside the cycle.
std::string ShopObjectiveText(ShopObjectiveState state);

class StoreObjectiveManager : public ObjectiveLine<StoreObjectiveManager, ShopObjectiveState,
                                                   ShopObjectiveState::PlaceOrder, ShopObjectiveText> {};

}  // namespace game
