/*
 * Keeps the register's four amounts and their labels in step while the player makes up the change.
 * The bill and the cash received must be set before CalculateChange, which OnEnable also runs.
 * AddCashGiven then adds pieces one by one, and PayBill closes the sale through CounterManager
 * when ShopModel accepts the sum.
 */
#include "game/shop/checkout/CashSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/shop/checkout/CashSpawner.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/floor/Item.h"
#include "game/shop/hud/NoticeLine.h"
#include "game/shop/model/ShopModel.h"

namespace game {

void CashSystem::OnEnable() {
  CalculateChange();
}

void CashSystem::SetTotalBill(Money bill) {
  totalBill = bill;
}

void CashSystem::CalculateChange() {
  changeToGive = ShopModel::ChangeDue(cashReceived, totalBill);
  UpdateUI();
}

void CashSystem::UpdateUI() {
  if (cashGivenText) cashGivenText->color = changeToGive == cashGiven ? greenColor : redColor;
  if (totalBillText) totalBillText->text = "Total $" + totalBill.ToF2();
  if (cashReceivedText) cashReceivedText->text = "Received $" + cashReceived.ToF2();
  if (cashGivenText) cashGivenText->text = "Giving: $" + cashGiven.ToF2();
  if (changeToGiveText) changeToGiveText->text = "Changes: $" + changeToGive.ToF2();
}

void CashSystem::AddCashGiven(Money amount) {
  cashGiven += amount;
  UpdateUI();
  ShopModel::Of(scene()).GiveChange(amount, cashGiven, changeToGive);
  CounterManager* counter = GetCounterManager();
  CashSpawner* spawner = counter ? counter->cashSpawner.get() : nullptr;
  if (!spawner) return;
  // The piece dropped shows only the size class: 1 cent is silver, 50 cents brown, and 2000 cents
  // is a single dollar piece like 100.
  if (amount < Money::Cents(5))
    spawner->GiveOneCentChange();
  else if (amount < Money::Cents(100))
    spawner->GiveFiveOrMoreChange();
  else
    spawner->GiveDollarChange();
}

void CashSystem::ResetCalculations() {
  cashGiven = Money();
  UpdateUI();
  CounterManager* counter = GetCounterManager();
  if (counter && counter->cashSpawner) counter->cashSpawner->DestroySpawnedCash();
}

void CashSystem::PayBill() {
  // Worked out again, since SetTotalBill, AddCash, AddItem and AddRandomBill change its inputs
  // without updating it.
  changeToGive = ShopModel::ChangeDue(cashReceived, totalBill);
  UpdateUI();
  if (!ShopModel::Of(scene()).AcceptCash(cashReceived, totalBill, cashGiven)) {
    engine::Log::Info("The amount entered does not match the total bill." + totalBill.ToShort());
    if (wrongAmountLine) wrongAmountLine->Show("Change due: $" + changeToGive.ToF2());
    // The change given so far stays on the counter, so the player can add to it or reset it.
    return;
  }
  // Zeroes the change given and clears the counter before the sale closes, so the next customer
  // starts from nothing.
  ResetCalculations();
  if (CounterManager* counter = GetCounterManager()) counter->HandleSuccessfulPayment();
  engine::Log::Info("Payment successful.");
}

void CashSystem::AddCash(Money amount) {
  cashReceived += amount;
  UpdateUI();
}

void CashSystem::AddItem(const Item& item) {
  totalBill += item.sellPrice;
  UpdateUI();
}

void CashSystem::AddRandomBill(Money billAmount) {
  engine::Log::Info("billAmount " + billAmount.ToShort());
  totalBill += billAmount;
  UpdateUI();
}

CounterManager* CashSystem::GetCounterManager() {
  if (!counterManager) counterManager = scene().FindObjectOfType<CounterManager>(true);
  return counterManager.get();
}

}  // namespace game
