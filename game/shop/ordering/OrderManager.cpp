/*
 * Runs the laptop's ordering, from filling the cart to setting the delivered boxes down. The cart
 * is eight lists, one per menu row, with one StockItem entry per box; costs and box counts are
 * worked out from them when needed. PlaceOrder has the model take the money, then starts
 * Countdown, which advances the model's order each frame and ends in SpawnPackage. The lists are
 * kept through the wait because SpawnPackage reads them to know which boxes to spawn, and empties
 * them afterwards.
 */
#include "game/shop/ordering/OrderManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Shape.h"
#include "engine/tween/Tween.h"
#include "game/shop/floor/Box.h"
#include "game/shop/model/ShopModel.h"
#include "game/shop/ordering/OrderMenuUI.h"

namespace game {
namespace {

void ScalePanel(engine::SceneObject& panel, float to) {
  // Drops a scaling still under way, so that opening and closing in quick succession do not pull
  // the panel two ways.
  engine::Tweens::Kill(panel.transform());
  engine::Tweens::Scale(panel.transform(), to, OrderManager::kPanelScaleSeconds)
      .SetEase(engine::Ease::OutQuad);
}

}  // namespace

void OrderManager::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void OrderManager::OnEnable() {
  Model().LaptopUp();
}

void OrderManager::OnStart() {
  ResetSpawnPosition();
  if (!boxCollider) boxCollider = GetComponent<engine::Shape>();
}

void OrderManager::OnDestroy() {
  ReleaseInstance(this);
}

std::vector<StockItem>* OrderManager::CartList(int itemID) {
  // Shares the bounds check and row order of the const overload. Casting const away is legal here
  // because this overload runs only on a non-const object.
  return const_cast<std::vector<StockItem>*>(static_cast<const OrderManager*>(this)->CartList(itemID));
}

const std::vector<StockItem>* OrderManager::CartList(int itemID) const {
  // The order of this table ties a row to its list and must match the one in BoxTemplate, or a row
  // would deliver another row's boxes.
  const std::array<const std::vector<StockItem>*, kRows> lists = {
      &ItemOne, &ItemTwo, &ItemThree, &ItemFour, &ItemFive, &ItemSix, &ItemSeven, &ItemEight};
  if (itemID < 0 || itemID >= kRows) return nullptr;
  return lists[itemID];
}

const engine::Template* OrderManager::BoxTemplate(int itemID) const {
  const std::array<const engine::Template*, kRows> prefabs = {
      ItemPrefabOne,  ItemPrefabTwo, ItemPrefabThree, ItemPrefabFour,
      ItemPrefabFive, ItemPrefabSix, ItemPrefabSeven, ItemPrefabEight};
  if (itemID < 0 || itemID >= kRows) return nullptr;
  return prefabs[itemID];
}

ShopModel& OrderManager::Model() const {
  return ShopModel::Of(scene());
}

void OrderManager::ShowPanel() {
  Model().ShowLaptop(true, isOrderPlaced);
  if (panel) {
    panel->SetActive(true);
    ScalePanel(*panel, 1.0f);
  }
  if (timerPanel) timerPanel->SetActive(false);
  if (orderMenuUI) orderMenuUI->UpdateTotalCost();
}

void OrderManager::HidePanel() {
  Model().ShowLaptop(false, isOrderPlaced);
  if (panel) {
    panel->SetActive(false);
    ScalePanel(*panel, 0.0f);
  }
}

void OrderManager::ShowTimerPanel() {
  if (timerPanel) timerPanel->SetActive(true);
}

void OrderManager::HideTimerPanel() {
  if (timerPanel) timerPanel->SetActive(false);
  if (panel) panel->SetActive(false);
}

void OrderManager::AddItemToCart(const StockItem& item, int itemID) {
  if (auto* list = CartList(itemID)) list->push_back(item);
  if (orderMenuUI) orderMenuUI->UpdateTotalCost();
  CartChanged();
}

void OrderManager::RemoveItemToCart(const StockItem& /*item*/, int itemID) {
  // Which entry goes does not matter while a row holds copies of one stock kind; an empty list is
  // left alone.
  if (auto* list = CartList(itemID); list && !list->empty()) list->erase(list->begin());
  if (orderMenuUI) orderMenuUI->UpdateTotalCost();
  CartChanged();
}

void OrderManager::CartChanged() {
  // The refusal stays up only while it is true. An empty cart is tested apart, because CanAfford
  // is false for a zero cost.
  if (refusalShown_ && (GetTotalCost() <= Money() || CanAffordOrder())) SetStatus("");
}

ShopModel::OrderBoxes OrderManager::CartBoxes() const {
  ShopModel::OrderBoxes boxes{};
  for (int row = 0; row < kRows; ++row) boxes[row] = static_cast<int>(CartList(row)->size());
  return boxes;
}

ShopModel::UnitCosts OrderManager::CartUnitCosts() const {
  ShopModel::UnitCosts costs{};
  // The first entry's cost stands for the whole row, so a list must hold a single kind. Empty rows
  // keep a default cost, which OrderCost never uses.
  for (int row = 0; row < kRows; ++row)
    if (!CartList(row)->empty()) costs[row] = CartList(row)->front().costPrice;
  return costs;
}

Money OrderManager::GetTotalCost() const {
  return ShopModel::OrderCost(CartBoxes(), CartUnitCosts());
}

bool OrderManager::CanAffordOrder() const {
  return ShopModel::CanAfford(GetTotalCost());
}

void OrderManager::SetStatus(const char* text) {
  refusalShown_ = false;
  if (orderMenuUI) orderMenuUI->UpdateStatus(text);
}

void OrderManager::PlaceOrder() {
  if (!Model().PlaceOrder(CartBoxes(), CartUnitCosts())) {
    SetStatus("Not enough money to place the order.");
    // Set after SetStatus, which clears the flag with each new text; the other way round,
    // CartChanged would never take the refusal down.
    refusalShown_ = true;
    return;
  }
  // Stays off for the whole wait; SpawnPackage turns it on again.
  if (boxCollider) boxCollider->SetEnabled(false);
  isOrderPlaced = true;
  SetStatus("Order placed successfully!");
  HidePanel();
  ShowTimerPanel();
  // Last, so that a countdown that ends at once leaves no panel behind.
  StopRoutine(countdown_);
  countdown_ = StartRoutine(Countdown());
}

// Rebuilds the cart from the saved counts, since SpawnPackage spawns from the lists, and takes no
// cash. Counts must not be negative, as they become list sizes. A row with no entry in
// availableItems stays empty.
void OrderManager::ResumeOrder(const std::array<int, kRows>& boxes, float secondsLeft) {
  for (int row = 0; row < kRows; ++row) {
    std::vector<StockItem>& list = *CartList(row);
    list.clear();
    if (row < static_cast<int>(availableItems.size())) list.assign(boxes[row], availableItems[row]);
  }
  if (boxCollider) boxCollider->SetEnabled(false);
  isOrderPlaced = true;
  Model().ResumeOrder(boxes, secondsLeft);
  ShowTimerPanel();
  StopRoutine(countdown_);
  countdown_ = StartRoutine(Countdown());
}

engine::Routine OrderManager::Countdown() {
  ShopModel& model = Model();
  while (true) {
    timeRemaining_ = model.orderInTransit() ? model.orderInTransit()->secondsLeft : 0;
    // Tested before time is advanced, so a skipped order, or one resumed with no seconds left,
    // arrives without waiting another frame.
    if (!model.orderInTransit() || model.DeliveryDue()) {
      SpawnPackage();
      co_return;
    }
    model.AdvanceDelivery(engine::Time::deltaTime());
    timeRemaining_ = model.orderInTransit()->secondsLeft;
    if (orderMenuUI) orderMenuUI->UpdateTimerDisplay(timeRemaining_);
    co_await engine::NextFrame{};
  }
}

void OrderManager::SkipTimer() {
  Model().AskToSkipDelivery();
  engine::Log::Info("Skip Timer");
}

void OrderManager::WatchAdForSkip() {
  // Only marks the order as skipped; Countdown sees the mark on its next pass and makes the
  // delivery.
  Model().SkipDelivery();
}

bool OrderManager::isTimerSkipped() const {
  const auto& order = Model().orderInTransit();
  return order && order->skipped;
}

void OrderManager::ResetSpawnPosition() {
  lastSpawnPosition = packageSpawnPoint ? packageSpawnPoint->position() : transform().position();
}

void OrderManager::SpawnPackage() {
  Model().Deliver();
  engine::Log::Info("SpawnPackage");
  ResetSpawnPosition();
  const glm::quat rotation = packageSpawnPoint ? packageSpawnPoint->rotation() : glm::quat(1, 0, 0, 0);
  const glm::vec3 rowStart = lastSpawnPosition;
  // The spots of the rows in order; boxes still waiting from an earlier
  // delivery keep theirs, and the new ones take the free spots after them.
  auto spot = [&](int index) {
    // With 4 boxes per row, index 5 gives inRow 1 and rowIndex 1: one packageSpawnDistance along x
    // and one rowSpacing along z. A boxesPerRow of zero or less puts everything in one line and
    // avoids dividing by zero.
    const int inRow = boxesPerRow > 0 ? index % boxesPerRow : index;
    const int rowIndex = boxesPerRow > 0 ? index / boxesPerRow : 0;
    return rowStart + glm::vec3(packageSpawnDistance * static_cast<float>(inRow), 0,
                                rowSpacing * static_cast<float>(rowIndex));
  };
  // Gathered before anything is spawned, so it holds earlier boxes only; the new ones are kept
  // apart by the rising index.
  const std::vector<glm::vec3> waiting = WaitingBoxPositions();
  auto taken = [&](glm::vec3 at) {
    return std::any_of(waiting.begin(), waiting.end(), [&](glm::vec3 box) {
      // Height is ignored, so a box resting above or below a spot still blocks it.
      return glm::length(glm::vec2(box.x - at.x, box.z - at.z)) < kBoxClearance;
    });
  };
  // Runs on across all rows, so different kinds share one grid. If spots 0 and 1 are taken, the
  // first new box goes to 2 and the next search starts at 3. A missing template still uses up its
  // spot.
  int index = 0;
  for (int row = 0; row < kRows; ++row) {
    const engine::Template* prefab = BoxTemplate(row);
    for (size_t i = 0; i < CartList(row)->size(); ++i) {
      while (taken(spot(index))) ++index;
      lastSpawnPosition = spot(index);
      if (prefab && *prefab) {
        scene().Spawn(*prefab, lastSpawnPosition, rotation);
      } else {
        engine::Log::Warning("Order row " + std::to_string(row) + " has no delivery box template.");
      }
      lastSpawnPosition = spot(++index);
    }
  }
  SetStatus("Packages have arrived!");
  for (int row = 0; row < kRows; ++row) CartList(row)->clear();
  HideTimerPanel();
  isOrderPlaced = false;
  // The menu rows keep counts of their own, which would otherwise still show the delivered order.
  if (orderMenuUI) orderMenuUI->ResetAllItemQuantities();
  if (boxCollider) boxCollider->SetEnabled(true);
}

std::vector<glm::vec3> OrderManager::WaitingBoxPositions() {
  std::vector<glm::vec3> out;
  // A box with a parent is being carried, so it does not block a spot.
  for (const Box* box : scene().FindObjectsOfType<Box>())
    if (!box->transform().parent()) out.push_back(box->transform().position());  // not in the hand
  return out;
}

void OrderManager::ClearCart() {
  for (int row = 0; row < kRows; ++row) CartList(row)->clear();
  isOrderPlaced = false;
  if (orderMenuUI) {
    orderMenuUI->ClearCartButton();
    // The total too, or it would go on showing what was just cleared.
    orderMenuUI->UpdateTotalCost();
  }
  // Comes after the lists are emptied, so the zero total takes down a refusal still on show.
  CartChanged();
  Model().ChangeCart(true);
}

}  // namespace game
