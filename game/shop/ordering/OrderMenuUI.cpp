/*
 * Fills the text fields of the laptop's order screen and hands its button presses on. The cart
 * itself is kept by OrderManager, so the total is read back from there at each refresh, while the
 * cash text also follows the ledger's change events. Rows are looked up in the scene hierarchy on
 * each call, so no list here can go stale when rows are added or removed.
 */
#include "game/shop/ordering/OrderMenuUI.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/shell/CashLedger.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/ordering/ItemUIHandler.h"
#include "game/shop/ordering/OrderManager.h"

namespace game {
namespace {

// Depth first, a row before anything nested in it, so rows at any depth come out in hierarchy
// order. The starting parent itself is not tested.
void CollectRows(const engine::Transform& parent, std::vector<ItemUIHandler*>& rows) {
  for (engine::Transform* child : parent.children()) {
    if (auto* row = child->object().GetComponent<ItemUIHandler>()) rows.push_back(row);
    CollectRows(*child, rows);
  }
}

}  // namespace

void OrderMenuUI::OnCreate() {
  // A duplicate leaves before it subscribes, so only the claimed menu listens for cash changes.
  if (!ClaimInstance(this, engine::Duplicate::RemoveObject)) return;
  CashLedger::cashChanged.Listen(*this, [this](const CashChanged&) { UpdateCashDisplay(); });
}

void OrderMenuUI::OnStart() {
  if (placeOrderButton)
    placeOrderButton->onClick.AddListener([] {
      // The manager is looked up at the click, not when the listener is added, so the start order
      // of the two does not matter.
      if (OrderManager::Instance) OrderManager::Instance->PlaceOrder();
    });
  UpdateTotalCost();
}

void OrderMenuUI::OnDestroy() {
  ReleaseInstance(this);
}

void OrderMenuUI::UpdateTotalCost() {
  const Money total = OrderManager::Instance ? OrderManager::Instance->GetTotalCost() : Money();
  if (totalCostText) totalCostText->text = "$" + total.ToF2();
  UpdateCashDisplay();
}

void OrderMenuUI::UpdateStatus(const std::string& text) {
  if (statusText) statusText->text = text;
}

void OrderMenuUI::UpdateTimerDisplay(float timeRemaining) {
  if (!orderTimerText) return;
  if (timeRemaining <= 0) {
    orderTimerText->text = "00:00";
    return;
  }
  // Both parts round down: 125.7 seconds gives 2 minutes and 5 seconds, and the last fraction of a
  // second already counts as zero.
  const int minutes = static_cast<int>(std::floor(timeRemaining / 60.0f));
  const int seconds = static_cast<int>(std::floor(std::fmod(timeRemaining, 60.0f)));
  orderTimerText->text = engine::ui::FormatMinutesSeconds(minutes, seconds);
}

std::vector<ItemUIHandler*> OrderMenuUI::Rows() const {
  std::vector<ItemUIHandler*> rows;
  if (availableItemsPanel) CollectRows(availableItemsPanel->transform(), rows);
  return rows;
}

void OrderMenuUI::ResetAllItemQuantities() {
  for (ItemUIHandler* row : Rows()) row->ResetQuantity();
}

void OrderMenuUI::ClearCartButton() {
  for (ItemUIHandler* row : Rows()) row->ResetQuantityAndUpdateUI();
  UpdateCashDisplay();
}

void OrderMenuUI::UpdateCashDisplay() {
  if (playerCashText) playerCashText->text = PlayerPrefManager::GetCash().ToShort();
}

void OrderMenuUI::AddMoney(int amount) {
  CashLedger::Add(Money::WholeDollars(amount), CashReason::MenuAdjust);
}

void OrderMenuUI::SubtractMoney(int amount) {
  CashLedger::Take(Money::WholeDollars(amount), CashReason::MenuAdjust);
}

}  // namespace game
