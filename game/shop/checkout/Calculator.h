#pragma once
// The card payment keypad: the player keys in the bill the customer's card is
// charged; only the exact bill is taken. An entry within kMatchTolerance of
// the bill shows green, but only one naming the bill's very cents is taken.
#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shared/Money.h"

namespace engine::ui {
class Text;
}

namespace game {

class CounterManager;
class NoticeLine;
class StoreNPCController;

class Calculator : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> displayText;
  engine::Ref<engine::ui::Text> totalBillText;
  std::string input;
  Money totalBill;
  engine::Ref<StoreNPCController> currentNPC;
  engine::Ref<CounterManager> counterManager;
  // Says what the bill is when a wrong amount is deducted.
  engine::Ref<NoticeLine> wrongAmountLine;

  static constexpr glm::vec4 kClearedColor{1, 1, 1, 1};
  static constexpr glm::vec4 kMatchColor{0, 1, 0, 1};
  static constexpr glm::vec4 kMismatchColor{1, 0, 0, 1};
  static constexpr float kMatchTolerance = 0.0001f;

  void OnStart() override;
  // The keyboard's digits, point, backspace and Enter work the keypad too.
  void OnUpdate() override;

  void SetTotalBill(Money bill);
  Money GetTotalBill() const { return totalBill; }
  void SetCurrentNPC(const engine::Ref<StoreNPCController>& customer) { currentNPC = customer; }

  void OnDigitPressed(const std::string& digit);
  void OnClearPressed();
  void OnBackspacePressed();
  void OnDeductPressed();
  CounterManager* GetCounterManager();

  static bool ApproximatelyEqual(double a, double b, double epsilon) { return std::abs(a - b) < epsilon; }

 private:
  void ResetEntry();
};

}  // namespace game
