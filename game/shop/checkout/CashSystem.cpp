#include "game/shop/checkout/CashSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/shell/AudioManager.h"
#include "game/shop/checkout/CashSpawner.h"
#include "game/shop/checkout/Cents.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/floor/Item.h"
#include "game/shop/hud/HUDHandler.h"
#include "game/shop/hud/NoticeLine.h"

namespace game {

using engine::ui::Format0_00;

void CashSystem::OnEnable() {
  CalculateChange();
}

void CashSystem::SetTotalBill(float bill) {
  totalBill = bill;
}

void CashSystem::CalculateChange() {
  changeToGive = cashReceived - totalBill;
  UpdateUI();
}

void CashSystem::UpdateUI() {
  if (cashGivenText)
    cashGivenText->color =
        ApproximatelyEqual(changeToGive, cashGiven, kMatchTolerance) ? greenColor : redColor;
  if (totalBillText) totalBillText->text = "Total $" + Format0_00(totalBill);
  if (cashReceivedText) cashReceivedText->text = "Received $" + Format0_00(cashReceived);
  if (cashGivenText) cashGivenText->text = "Giving: $" + Format0_00(cashGiven);
  if (changeToGiveText) changeToGiveText->text = "Changes: $" + Format0_00(changeToGive);
}

void CashSystem::AddCashGiven(float amount) {
  cashGiven = RoundToCents(cashGiven + amount);
  UpdateUI();
  CounterManager* counter = GetCounterManager();
  CashSpawner* spawner = counter ? counter->cashSpawner.get() : nullptr;
  if (!spawner) return;
  if (amount < 0.05f)
    spawner->GiveOneCentChange();
  else if (amount < 1.0f)
    spawner->GiveFiveOrMoreChange();
  else
    spawner->GiveDollarChange();
}

void CashSystem::ResetCalculations() {
  cashGiven = 0;
  UpdateUI();
  CounterManager* counter = GetCounterManager();
  if (counter && counter->cashSpawner) counter->cashSpawner->DestroySpawnedCash();
}

void CashSystem::PayBill() {
  changeToGive = cashReceived - totalBill;
  UpdateUI();
  if (!ApproximatelyEqual(changeToGive, cashGiven, kMatchTolerance)) {
    engine::Log::Info("The amount entered does not match the total bill." +
                      engine::ui::FormatGeneral(totalBill));
    if (wrongAmountLine) wrongAmountLine->Show("Change due: $" + Format0_00(changeToGive));
    return;
  }
  HUDHandler* hud = HUDHandler::Instance;
  if (hud) hud->SetPlayerCash();
  if (AudioManager::Instance) AudioManager::Instance->PlayCheckoutSound();
  ResetCalculations();
  if (hud && hud->counterManager)
    if (auto* counter = hud->counterManager->GetComponent<CounterManager>())
      counter->HandleSuccessfulPayment();
  engine::Log::Info("Payment successful.");
}

void CashSystem::AddCash(float amount) {
  cashReceived += amount;
  UpdateUI();
}

void CashSystem::AddItem(const Item& item) {
  totalBill += item.sellPrice;
  UpdateUI();
}

void CashSystem::AddRandomBill(float billAmount) {
  engine::Log::Info("billAmount " + engine::ui::FormatGeneral(billAmount));
  totalBill += billAmount;
  UpdateUI();
}

CounterManager* CashSystem::GetCounterManager() {
  if (!counterManager) counterManager = scene().FindObjectOfType<CounterManager>(true);
  return counterManager.get();
}

}  // namespace game
