#pragma once
// The cash register: the customer has handed over more than the bill and the
// player composes the change from bills and coins. The amount given shows
// green once it equals the change; only then is the payment taken.
#include <array>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class CounterManager;
class Item;
class NoticeLine;

class CashSystem : public engine::Component {
 public:
  float totalBill = 0;
  float cashReceived = 0;
  float cashGiven = 0;
  float changeToGive = 0;
  std::array<float, 10> cashDenominations{1, 5, 10, 20, 50, 0.01f, 0.05f, 0.10f, 0.20f, 0.50f};
  engine::Ref<CounterManager> counterManager;
  engine::Ref<engine::ui::Text> totalBillText, cashReceivedText, cashGivenText, changeToGiveText;
  glm::vec4 greenColor{0, 1, 0, 1};
  glm::vec4 redColor{1, 0, 0, 1};
  // Says what change is due when Pay is pressed with another amount.
  engine::Ref<NoticeLine> wrongAmountLine;

  static constexpr float kMatchTolerance = 0.0001f;

  void OnEnable() override;

  void SetTotalBill(float bill);
  void AddCashGiven(float amount);
  void PayBill();
  void ResetCalculations();
  void SetReceived(float amount) { cashReceived = amount; }
  void AddCash(float amount);
  void AddItem(const Item& item);
  void AddRandomBill(float billAmount);
  void CalculateChange();
  CounterManager* GetCounterManager();

  static bool ApproximatelyEqual(float a, float b, float epsilon) { return std::abs(a - b) < epsilon; }

 private:
  void UpdateUI();
};

}  // namespace game
