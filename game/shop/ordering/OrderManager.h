#pragma once
// The laptop: holds the cart, prices and places an order, runs the delivery
// countdown (which a rewarded ad can skip) and brings one full delivery box
// per ordered unit, in a row at the delivery point.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Template.h"
#include "engine/core/TransformRef.h"
#include "game/shop/floor/IInteractable.h"
#include "game/shop/model/ShopModel.h"
#include "game/shop/ordering/StockItem.h"

namespace engine {
class Shape;
}

namespace game {

class OrderMenuUI;

class OrderManager : public engine::Component,
                     public IInteractable,
                     public engine::SingleInstance<OrderManager> {
 public:
  static constexpr int kRows = ShopModel::kOrderRows;
  static constexpr float kDeliverySeconds = ShopModel::kDeliverySeconds;
  static constexpr float kPanelScaleSeconds = 1.0f;
  // A new box keeps this far (between centres, across the floor) from a box
  // already standing there, so that the two never meet.
  static constexpr float kBoxClearance = 0.6f;

  engine::Ref<OrderMenuUI> orderMenuUI;
  // The eight stock kinds in menu order; a row's itemID indexes this.
  std::vector<StockItem> availableItems;
  // The cart: one list per menu row, one entry per ordered box.
  std::vector<StockItem> ItemOne, ItemTwo, ItemThree, ItemFour, ItemFive, ItemSix, ItemSeven, ItemEight;
  engine::TransformRef packageSpawnPoint;
  float packageSpawnDistance = 5;
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::SceneObject> timerPanel;
  const engine::Template *ItemPrefabOne = nullptr, *ItemPrefabTwo = nullptr, *ItemPrefabThree = nullptr,
                         *ItemPrefabFour = nullptr, *ItemPrefabFive = nullptr, *ItemPrefabSix = nullptr,
                         *ItemPrefabSeven = nullptr, *ItemPrefabEight = nullptr;
  glm::vec3 lastSpawnPosition{0};
  engine::Ref<engine::Shape> boxCollider;
  bool isOrderPlaced = false;
  // A long row would run through the walls: after this many boxes the next
  // row starts rowSpacing further along z (0 keeps a single row).
  int boxesPerRow = 0;
  float rowSpacing = 0;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDestroy() override;

  void Interact() override { ShowPanel(); }
  void ShowPanel();
  void HidePanel();
  void ShowTimerPanel();
  void HideTimerPanel();
  void AddItemToCart(const StockItem& item, int itemID);
  void RemoveItemToCart(const StockItem& item, int itemID);
  Money GetTotalCost() const;
  bool CanAffordOrder() const;
  void PlaceOrder();
  // An order already paid for, brought back from the kept shop: boxes per
  // menu row, delivered when the seconds left have run out.
  void ResumeOrder(const std::array<int, kRows>& boxes, float secondsLeft);
  void SkipTimer();
  void WatchAdForSkip();
  void ClearCart();
  void ResetSpawnPosition();
  void SpawnPackage();

  // The cart list and box template of a row (null outside 0 to 7).
  std::vector<StockItem>* CartList(int itemID);
  const std::vector<StockItem>* CartList(int itemID) const;
  const engine::Template* BoxTemplate(int itemID) const;
  // Seconds left on the running countdown.
  float timeRemaining() const { return timeRemaining_; }
  bool isCountingDown() const { return countdown_.IsRunning(); }
  // The skip-timer reward came for the order on its way.
  bool isTimerSkipped() const;

 private:
  ShopModel& Model() const;
  ShopModel::OrderBoxes CartBoxes() const;
  ShopModel::UnitCosts CartUnitCosts() const;
  // Runs the model's order in transit down and puts its boxes down when due.
  engine::Routine Countdown();
  void SetStatus(const char* text);
  // The refusal speaks of the cart it refused: it goes once the cart is
  // emptied or becomes affordable.
  void CartChanged();
  // Where the boxes lying in the shop stand (the one in the hand left out).
  std::vector<glm::vec3> WaitingBoxPositions();

  float timeRemaining_ = 0;
  bool refusalShown_ = false;
  engine::RoutineHandle countdown_;
};

}  // namespace game
