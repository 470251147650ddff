/*
 * Collects a keyed amount as text and offers it as payment of the bill. Buttons and keyboard both
 * end in OnDigitPressed, which colours the entry against the bill; the colour is only a hint, as
 * OnDeductPressed lets ShopModel decide. An accepted entry is cleared and the sale closed through
 * CounterManager.
 */
#include "game/shop/checkout/Calculator.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/hud/NoticeLine.h"
#include "game/shop/model/ShopModel.h"

namespace game {

void Calculator::OnStart() {
  ResetEntry();
}

void Calculator::OnUpdate() {
  using engine::Input;
  using engine::Key;
  // Relies on the ten digit keys following Alpha0 in order.
  for (int d = 0; d <= 9; ++d)
    if (Input::GetKeyDown(static_cast<Key>(static_cast<int>(Key::Alpha0) + d)))
      OnDigitPressed(std::to_string(d));
  if (Input::GetKeyDown(Key::Period)) OnDigitPressed(".");
  if (Input::GetKeyDown(Key::Backspace)) OnBackspacePressed();
  if (Input::GetKeyDown(Key::Return)) OnDeductPressed();
}

void Calculator::SetTotalBill(Money bill) {
  totalBill = bill;
  if (totalBillText) totalBillText->text = totalBill.ToShort();
}

void Calculator::OnDigitPressed(const std::string& digit) {
  ShopModel::Of(scene()).KeyEntry(false);
  input += digit;
  if (!displayText) return;
  displayText->text = input;
  const std::optional<double> amount = ParseAmount(input);
  const bool matches = amount && ApproximatelyEqual(*amount, totalBill.Dollars(), kMatchTolerance);
  displayText->color = matches ? kMatchColor : kMismatchColor;
}

// Clears the entry and keys the shortened text in again as one piece, so the colour is judged
// afresh: "12.5" becomes "12." and is compared as such. A single character leaves an empty entry
// in the cleared colour.
void Calculator::OnBackspacePressed() {
  if (input.empty()) return;
  const std::string shorter = input.substr(0, input.size() - 1);
  ResetEntry();
  if (!shorter.empty()) OnDigitPressed(shorter);
}

void Calculator::OnClearPressed() {
  ShopModel::Of(scene()).KeyEntry(true);
  ResetEntry();
}

void Calculator::OnDeductPressed() {
  if (!currentNPC) return;
  const ShopModel::CardResult result = ShopModel::Of(scene()).AcceptCard(input, totalBill);
  // Text that is no amount is ignored without a notice, and the entry stays for the player to go
  // on with. A wrong amount stays too.
  if (result == ShopModel::CardResult::NotAnAmount) return;
  if (result == ShopModel::CardResult::Wrong) {
    engine::Log::Info("The amount entered does not match the total bill." + totalBill.ToShort());
    if (wrongAmountLine) wrongAmountLine->Show("The bill is $" + totalBill.ToF2());
    return;
  }
  ResetEntry();
  if (CounterManager* counter = GetCounterManager()) counter->HandleSuccessfulPayment();
}

CounterManager* Calculator::GetCounterManager() {
  if (!counterManager) counterManager = scene().FindObjectOfType<CounterManager>(true);
  return counterManager.get();
}

void Calculator::ResetEntry() {
  input.clear();
  if (!displayText) return;
  displayText->text.clear();
  displayText->color = kClearedColor;
}

}  // namespace game
