#include "game/shop/ordering/OrderManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Shape.h"
#include "engine/tween/Tween.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/CashLedger.h"
#include "game/shop/ShopWorld.h"
#include "game/shop/floor/Box.h"
#include "game/shop/guidance/StoreObjectiveManager.h"
#include "game/shop/guidance/StoreTutorialManager.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/ordering/OrderMenuUI.h"

namespace game {
namespace {

AudioManager* Audio() {
  return AudioManager::Instance;
}

void ScalePanel(engine::SceneObject& panel, float to) {
  engine::Tweens::Kill(panel.transform());
  engine::Tweens::Scale(panel.transform(), to, OrderManager::kPanelScaleSeconds)
      .SetEase(engine::Ease::OutQuad);
}

}  // namespace

void OrderManager::OnCreate() {
  if (!ClaimInstance(this, engine::Duplicate::RemoveObject)) return;
  AdsManager::ListenForSkipTimer(*this, [this] { WatchAdForSkip(); });
}

void OrderManager::OnEnable() {
  if (AdsManager::Instance) AdsManager::Instance->ShowBannerAd();
}

void OrderManager::OnStart() {
  ResetSpawnPosition();
  if (!boxCollider) boxCollider = GetComponent<engine::Shape>();
}

void OrderManager::OnDestroy() {
  ReleaseInstance(this);
}

std::vector<StockItem>* OrderManager::CartList(int itemID) {
  return const_cast<std::vector<StockItem>*>(static_cast<const OrderManager*>(this)->CartList(itemID));
}

const std::vector<StockItem>* OrderManager::CartList(int itemID) const {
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

void OrderManager::ShowPanel() {
  if (Audio()) Audio()->PlayLaptopSound();
  if (ShopHud::Instance) ShopHud::Instance->SetGameplayUICanvas(false);
  if (panel) {
    panel->SetActive(true);
    ScalePanel(*panel, 1.0f);
  }
  if (timerPanel) timerPanel->SetActive(false);
  if (orderMenuUI) orderMenuUI->UpdateTotalCost();
}

void OrderManager::HidePanel() {
  if (Audio()) Audio()->PlayLaptopSound();
  if (!isOrderPlaced && ShopHud::Instance) ShopHud::Instance->SetGameplayUICanvas(true);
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
  if (ShopHud::Instance) ShopHud::Instance->SetGameplayUICanvas(true);
}

void OrderManager::AddItemToCart(const StockItem& item, int itemID) {
  if (auto* list = CartList(itemID)) list->push_back(item);
  if (orderMenuUI) orderMenuUI->UpdateTotalCost();
  CartChanged();
}

void OrderManager::RemoveItemToCart(const StockItem& /*item*/, int itemID) {
  if (auto* list = CartList(itemID); list && !list->empty()) list->erase(list->begin());
  if (orderMenuUI) orderMenuUI->UpdateTotalCost();
  CartChanged();
}

void OrderManager::CartChanged() {
  if (refusalShown_ && (GetTotalCost() <= Money() || CanAffordOrder())) SetStatus("");
}

Money OrderManager::GetTotalCost() const {
  Money total;
  for (int row = 0; row < kRows; ++row) {
    const auto& list = *CartList(row);
    if (!list.empty()) total += BoxPrice(list.front()) * static_cast<int64_t>(list.size());
  }
  return total;
}

bool OrderManager::CanAffordOrder() const {
  const Money total = GetTotalCost();
  return total > Money() && total <= CashLedger::Balance();
}

void OrderManager::SetStatus(const char* text) {
  refusalShown_ = false;
  if (orderMenuUI) orderMenuUI->UpdateStatus(text);
}

void OrderManager::PlaceOrder() {
  if (!CanAffordOrder()) {
    if (Audio()) Audio()->PlayWrongSound();
    SetStatus("Not enough money to place the order.");
    refusalShown_ = true;
    return;
  }
  if (boxCollider) boxCollider->SetEnabled(false);
  isOrderPlaced = true;
  ShopTally& tally = ShopTally::Current();
  for (int row = 0; row < kRows; ++row) tally.boxesBought += static_cast<int64_t>(CartList(row)->size());
  tally.spentCents += ToCents(GetTotalCost());
  CashLedger::Take(GetTotalCost(), CashReason::Order);
  SetStatus("Order placed successfully!");
  HidePanel();
  ShowTimerPanel();
  // Last, so that a countdown that ends at once leaves no panel behind.
  StopRoutine(countdown_);
  countdown_ = StartRoutine(Countdown(kDeliverySeconds));
}

void OrderManager::ResumeOrder(const std::array<int, kRows>& boxes, float secondsLeft) {
  for (int row = 0; row < kRows; ++row) {
    std::vector<StockItem>& list = *CartList(row);
    list.clear();
    if (row < static_cast<int>(availableItems.size())) list.assign(boxes[row], availableItems[row]);
  }
  if (boxCollider) boxCollider->SetEnabled(false);
  isOrderPlaced = true;
  ShowTimerPanel();
  StopRoutine(countdown_);
  countdown_ = StartRoutine(Countdown(secondsLeft));
}

engine::Routine OrderManager::Countdown(float seconds) {
  timeRemaining_ = seconds;
  while (true) {
    if (timeRemaining_ <= 0 || isTimerSkipped) {
      SpawnPackage();
      co_return;
    }
    timeRemaining_ -= engine::Time::deltaTime();
    if (orderMenuUI) orderMenuUI->UpdateTimerDisplay(timeRemaining_);
    co_await engine::NextFrame{};
  }
}

void OrderManager::SkipTimer() {
  if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd(RewardType::SkipTimer, 0);
  engine::Log::Info("Skip Timer");
}

void OrderManager::WatchAdForSkip() {
  // A reward that arrives after the countdown ran out must not carry over
  // and deliver the next order at once.
  if (!isOrderPlaced) {
    engine::Log::Info("No delivery is on its way; the skip is not kept.");
    return;
  }
  isTimerSkipped = true;
}

void OrderManager::ResetSpawnPosition() {
  lastSpawnPosition = packageSpawnPoint ? packageSpawnPoint->position() : transform().position();
}

void OrderManager::SpawnPackage() {
  if (StoreTutorialManager::Instance) StoreTutorialManager::isOrderPlaced = true;
  if (StoreObjectiveManager::Instance) StoreObjectiveManager::Instance->SetState(ShopObjectiveState::PickBox);
  engine::Log::Info("SpawnPackage");
  ResetSpawnPosition();
  isTimerSkipped = false;
  const glm::quat rotation = packageSpawnPoint ? packageSpawnPoint->rotation() : glm::quat(1, 0, 0, 0);
  const glm::vec3 rowStart = lastSpawnPosition;
  // The spots of the rows in order; boxes still waiting from an earlier
  // delivery keep theirs, and the new ones take the free spots after them.
  auto spot = [&](int index) {
    const int inRow = boxesPerRow > 0 ? index % boxesPerRow : index;
    const int rowIndex = boxesPerRow > 0 ? index / boxesPerRow : 0;
    return rowStart + glm::vec3(packageSpawnDistance * static_cast<float>(inRow), 0,
                                rowSpacing * static_cast<float>(rowIndex));
  };
  const std::vector<glm::vec3> waiting = WaitingBoxPositions();
  auto taken = [&](glm::vec3 at) {
    return std::any_of(waiting.begin(), waiting.end(), [&](glm::vec3 box) {
      return glm::length(glm::vec2(box.x - at.x, box.z - at.z)) < kBoxClearance;
    });
  };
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
  if (orderMenuUI) orderMenuUI->ResetAllItemQuantities();
  if (boxCollider) boxCollider->SetEnabled(true);
}

std::vector<glm::vec3> OrderManager::WaitingBoxPositions() {
  std::vector<glm::vec3> out;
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
  CartChanged();
  if (Audio()) Audio()->PlayPickSound();
}

}  // namespace game
