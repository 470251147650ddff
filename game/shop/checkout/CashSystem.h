#pragma once
// The cash register: the customer has handed over more than the bill and the
// player composes the change from bills and coins. The amount given shows
// green once it equals the change; only then is the payment taken. Whole
// cents throughout, so the comparison is exact.
#include <array>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shared/Money.h"

namespace engine::ui {
class Text;
}

namespace game {

class CounterManager;
class Item;
class NoticeLine;

class CashSystem : public engine::Component {
 public:
  Money totalBill;
  Money cashReceived;
  Money cashGiven;
  Money changeToGive;
  std::array<Money, 10> cashDenominations{
      Money::Cents(100), Money::Cents(500), Money::Cents(1000), Money::Cents(2000), Money::Cents(5000),
      Money::Cents(1),   Money::Cents(5),   Money::Cents(10),   Money::Cents(20),   Money::Cents(50)};
  engine::Ref<CounterManager> counterManager;
  engine::Ref<engine::ui::Text> totalBillText, cashReceivedText, cashGivenText, changeToGiveText;
  glm::vec4 greenColor{0, 1, 0, 1};
  glm::vec4 redColor{1, 0, 0, 1};
  // Says what change is due when Pay is pressed with another amount.
  engine::Ref<NoticeLine> wrongAmountLine;

  void OnEnable() override;

  void SetTotalBill(Money bill);
  void AddCashGiven(Money amount);
  void PayBill();
  void ResetCalculations();
  void SetReceived(Money amount) { cashReceived = amount; }
  void AddCash(Money amount);
  void AddItem(const Item& item);
  void AddRandomBill(Money billAmount);
  void CalculateChange();
  CounterManager* GetCounterManager();

 private:
  void UpdateUI();
};

}  // namespace game
