#pragma once
// The order menu on the laptop's screen: its rows, the total, the cash, the
// status line, and the countdown's timer text.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Template.h"

namespace engine::ui {
class Text;
class Button;
}  // namespace engine::ui

namespace game {

class ItemUIHandler;

class OrderMenuUI : public engine::Component, public engine::SingleInstance<OrderMenuUI> {
 public:
  engine::Ref<engine::SceneObject> availableItemsPanel;
  engine::Ref<engine::SceneObject> cartPanel;
  engine::Ref<engine::ui::Text> statusText;
  engine::Ref<engine::ui::Text> playerCashText;
  engine::Ref<engine::ui::Text> totalCostText;
  engine::Ref<engine::ui::Button> placeOrderButton;
  engine::Ref<engine::ui::Text> orderTimerText;
  const engine::Template* itemUIPrefab = nullptr;
  const engine::Template* itemCartUIPrefab = nullptr;
  engine::Ref<engine::SceneObject> emptyCartMessage;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void UpdateTotalCost();
  void UpdateStatus(const std::string& text);
  void UpdateTimerDisplay(float timeRemaining);
  void ResetAllItemQuantities();
  void ClearCartButton();
  void UpdateCashDisplay();
  void AddMoney(int amount);
  void SubtractMoney(int amount);

  // The menu rows under availableItemsPanel, in the order they were built.
  std::vector<ItemUIHandler*> Rows() const;
};

}  // namespace game
