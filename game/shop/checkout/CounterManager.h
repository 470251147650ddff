#pragma once
// The checkout counter: the queue of customers who have finished shopping,
// and the sale at the front. The player sits behind the counter, bags the
// items the customer lays down (the bill is credited as the last one goes
// in), takes the card or the cash, and the next customer steps up.
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformRef.h"
#include "game/shared/Money.h"
#include "game/shop/floor/IInteractable.h"

namespace engine {
class BoxShape;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class Calculator;
class CashSpawner;
class CashSystem;
class Item;
class PlayerInteraction;
class ShopModel;
class StoreNPCController;

class CounterManager : public engine::Component, public IInteractable {
 public:
  static inline engine::RunValue<bool> isPlayerOnCounter{false};

  engine::Ref<engine::SceneObject> counterPlayer;
  engine::TransformRef sitPosition;
  engine::TransformRef bagPosition;
  engine::TransformRef leavePosition;
  std::vector<engine::TransformRef> queuePositions;  // spot 0 is at the counter
  std::vector<engine::TransformRef> itemPlacementPositions;
  std::vector<std::pair<engine::Ref<StoreNPCController>, std::vector<engine::Ref<Item>>>> npcBills;
  std::deque<engine::Ref<StoreNPCController>> customerQueue;
  int indexOfQueue = 0;
  engine::Ref<PlayerInteraction> playerInteraction;
  engine::Ref<engine::BoxShape> boxCollider;
  std::vector<engine::Ref<Item>> collectedItems;
  std::vector<engine::Ref<Item>> itemOnCounter;
  Money totalBill;
  engine::Ref<StoreNPCController> currentCustomer;
  engine::Ref<engine::SceneObject> bagModel;
  engine::Ref<engine::SceneObject> pickitemArrow;
  engine::Ref<engine::SceneObject> computerScreen;
  engine::Ref<Calculator> calculator;
  engine::Ref<engine::ui::Text> calculatorTotalText;
  engine::Ref<engine::SceneObject> cashSystemCanvas;
  engine::Ref<CashSystem> cashSystem;
  engine::Ref<CashSpawner> cashSpawner;
  engine::Ref<engine::SceneObject> thankYouScreen;
  int randomDollars = 0;
  int randomCents = 0;

  static constexpr float kBagFlightSeconds = 0.5f;
  static constexpr float kQueueMoveDelay = 1.0f;

  void OnCreate() override;
  void OnLateUpdate() override;

  // Sits the player down (the counter is what the player's view rests on).
  void Interact() override;
  void PlayerSitOnCounter(engine::Transform& player);
  void SetControlForCounter(bool active);
  void SetPlayerForCounter(bool active);
  void ExitCounter();

  // Null, with a warning, outside the spots.
  engine::Transform* GetQueueTransform(int index) const;
  glm::vec3 GetQueuePosition(int index) const;
  // The customer that owns the marker joins the queue.
  // Customers standing in line (those gone meanwhile not counted).
  int QueueLength() const;
  void CustomerEnterQueue(engine::Transform& customerMarker);
  // Called by the customer at the front once it has laid out its items.
  void CheckForItemOutline();
  void AddItemToNPCBill(Item& item, StoreNPCController& customer);
  // The items a customer has laid on the counter; empty when none.
  const std::vector<engine::Ref<Item>>* BillOf(const StoreNPCController& customer) const;
  void UpdateQueuePositions();
  void CustomerLeaveQueue();

  void AddItemToCollectedItems(Item& item);
  void CalculateTotalBill();
  void ProcessPayment(bool useCash);
  void ShowCashSystem(StoreNPCController& customer);
  void ShowCalculator(StoreNPCController& customer);
  void UpdateComputerScreenForCalculator();
  void HideCashSystem();
  void HideCalculator();
  void HandleSuccessfulPayment();
  CashSystem* GetCashSystem();
  Calculator* GetCalculator();
  // Cash (true) or card; never the same more than three times running.
  bool GetRandomPaymentMethod();

  // Scene controls; no step of a sale calls these.
  void ProcessNPCBill();
  void ProcessNPCBill(StoreNPCController& customer);
  void SendCustomerToCounterForPayment();
  void AddCustomerToQueue(StoreNPCController& customer);
  void MoveCustomersToCounter() { UpdateQueuePositions(); }
  void ClearItems();
  Money TotalBill() const { return totalBill; }

  // The bagged items are paid for and the payment is not taken yet.
  bool isAwaitingPayment() const { return awaitingPayment_; }

 private:
  void HighlightItemsOnCounter();
  bool IsBaggingDone() const;
  void SendOnEmptyHanded(StoreNPCController& customer);
  PlayerInteraction* Player();
  ShopModel& Model() const;

  // Standing up puts an open payment screen away; sitting down brings it back.
  void PutPaymentScreenAway();
  void BringPaymentScreenBack();

  bool awaitingPayment_ = false;
  bool payingCash_ = false;
  enum class PutAway { None, Register, Keypad };
  PutAway putAway_ = PutAway::None;
};

}  // namespace game
