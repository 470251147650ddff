#pragma once
// The shop's objective line: one sentence on the HUD that follows the shop's
// working cycle. Other shop components advance it with SetState, or write
// currentState directly; a direct write shows on the next frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"

namespace engine::ui {
class Text;
}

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

class StoreObjectiveManager : public engine::Component, public engine::SingleInstance<StoreObjectiveManager> {
 public:
  ShopObjectiveState currentState = ShopObjectiveState::None;
  engine::Ref<engine::SceneObject> objectivePanel;
  engine::Ref<engine::ui::Text> objectiveTextUI;
  ShopObjectiveState previousState = ShopObjectiveState::None;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // Takes only the next state of the cycle, or PickBox after PlaceOrder.
  void SetState(ShopObjectiveState newState);
  void UpdateObjectiveUI();
};

}  // namespace game
