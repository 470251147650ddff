#include "game/shop/floor/Shelf.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/ChangeLayerToExamine.h"
#include "game/shell/GameAnalytics.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/CardHolder.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/guidance/StoreObjectiveManager.h"
#include "game/shop/guidance/StoreTutorialManager.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/model/ShopModel.h"
#include "game/shop/ordering/ShopManager.h"

namespace game {

void Shelf::OnStart() {
  if (ShelfManager::Instance) ShelfManager::Instance->RegisterShelf(*this);
}

void Shelf::OnDestroy() {
  if (ShelfManager::Instance) ShelfManager::Instance->UnregisterShelf(*this);
}

int Shelf::itemCount() const {
  return static_cast<int>(itemStack.size());
}

Item* Shelf::TopItem() const {
  return itemStack.empty() ? nullptr : itemStack.back().get();
}

bool Shelf::HasItem() const {
  return !itemStack.empty();
}

bool Shelf::IsFull() const {
  const auto& points = IsBox(itemType) ? itemBoxPositions : itemPositions;
  return itemCount() >= static_cast<int>(points.size());
}

void Shelf::AddItem(Item& item) {
  if (AudioManager::Instance) AudioManager::Instance->PlayWhipSound();
  const auto& points = IsBox(item.type) ? itemBoxPositions : itemPositions;
  if (itemCount() >= static_cast<int>(points.size())) {
    engine::Log::Info("No more space on the shelf.");
    return;
  }
  if (HasItem() && item.type != itemType) {
    engine::Log::Info("Cannot add different types of items to the shelf.");
    if (ShopHud::Instance)
      ShopHud::Instance->ShowNotice(fmt::format("This shelf holds {}: {} goes on another shelf.",
                                                ItemDisplayName(itemType), ItemDisplayName(item.type)));
    return;
  }
  // Out of the hand, the item is a world object again.
  if (auto* examine = item.GetComponent<ChangeLayerToExamine>(); examine && examine->isOnExamine())
    examine->ChangeToPreviousLayer();
  engine::Transform* point = points[itemCount()].get();
  if (point) {
    engine::Tweens::Move(item.transform(), point->position(), 0.5f).SetEase(engine::Ease::OutBack);
    engine::Tweens::Turn(item.transform(), point->rotation(), 0.5f);
    item.transform().SetParent(point, true);
  }
  // New stock of a kind the player has priced sells at that price, like the
  // rest of the kind, so the label never shows a price nobody pays.
  if (!item.isTradingCard && ShelfManager::Instance)
    if (const Money* price = ShelfManager::Instance->PriceOf(item.type)) item.sellPrice = *price;
  itemStack.emplace_back(item);
  if (itemCount() == 1) itemType = item.type;
  UpdatePriceTag(item.sellPrice);
}

void Shelf::TryPlace(Box* pickedObject) {
  if (pickedObject && pickedObject->HasItem()) {
    if (IsFull()) {
      engine::Log::Info("Shelf is full");
    } else if (Item* next = pickedObject->GetItem()) {
      AddItem(*next);
      if (IsFull()) {
        if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
        if (GameAnalytics::Instance) GameAnalytics::Instance->LogBoxPlacedAtRackEvent();
        engine::Log::Info("IsFull ");
        if (StoreObjectiveManager* objectives = StoreObjectiveManager::Instance) {
          // Written straight, past the one-step rule: an open shop goes on to the counter.
          if (objectives->currentState == ShopObjectiveState::PlaceItem)
            objectives->currentState = ShopObjectiveState::OpenShop;
          if (ShopManager::isShopOpen && objectives->currentState == ShopObjectiveState::OpenShop)
            objectives->currentState = ShopObjectiveState::EnterCounter;
        }
        if (CustomerSpawner::Instance) CustomerSpawner::Instance->ResetAndStartSpawning();
      }
      // Emptying the box is stocking the shelf, also when the last item fills
      // it: a full box exactly fills an empty shelf.
      if (!pickedObject->HasItem() && StoreTutorialManager::Instance)
        StoreTutorialManager::isPlaceProduct = true;
    }
  }
  if (pickedObject && !pickedObject->HasItem()) {
    if (ShopHud* hud = ShopHud::Instance) {
      hud->SetPickAndPlaceButton(false);
      hud->SetThrowButton(true);
      hud->SetJotStickButton(false);
    }
  }
}

template <typename Receiver>
void Shelf::PutTopItemInto(Receiver& receiver) {
  if (AudioManager::Instance) AudioManager::Instance->PlayWhipSound();
  if (!HasItem()) {
    engine::Log::Warning("No items to put back to the box.");
    return;
  }
  Item* top = TopItem();
  if (!top) {
    itemStack.pop_back();
    AfterTopItemLeft();
    return;
  }
  if (!receiver.PutItemBack(top->object())) return;
  itemStack.pop_back();
  AfterTopItemLeft();
}

void Shelf::PutItemBackToBox(Box& box) {
  PutTopItemInto(box);
}

void Shelf::PutItemBackToBox(CardHolder& cardHolder) {
  PutTopItemInto(cardHolder);
}

Item* Shelf::RemoveItem() {
  if (!HasItem()) {
    engine::Log::Warning("No items to remove from the shelf.");
    return nullptr;
  }
  Item* top = TopItem();
  itemStack.pop_back();
  if (top) {
    top->lastShelf = *this;
    // An item taken while it still slides into place would be dragged back
    // to the shelf from wherever it goes next (a hand, the counter).
    engine::Tweens::Kill(top->transform());
    top->transform().SetParent(nullptr, true);
  }
  AfterTopItemLeft();
  return top;
}

void Shelf::AfterTopItemLeft() {
  Item* top = TopItem();
  UpdatePriceTag(top ? top->sellPrice : Money());
  if (!HasItem()) itemType = ItemType::None;
}

void Shelf::UpdatePriceTag(Money price) {
  if (priceTag) {
    priceTag->isReadyToUpdate = true;
    priceTag->itemTypeToUpdate = itemType;
  }
  if (priceTagText) priceTagText->text = "Price: $" + price.ToF2();
}

void ShelfManager::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void ShelfManager::OnDestroy() {
  ReleaseInstance(this);
}

void ShelfManager::RegisterShelf(Shelf& shelf) {
  for (auto& s : shelves)
    if (s.get() == &shelf) return;
  shelves.emplace_back(shelf);
}

void ShelfManager::SetPriceOf(ItemType type, Money price) {
  ShopModel::Of(scene()).SetPrice(type, price);
}

const Money* ShelfManager::PriceOf(ItemType type) const {
  return ShopModel::Of(scene()).PriceOf(type);
}

void ShelfManager::UnregisterShelf(Shelf& shelf) {
  std::erase_if(shelves, [&](const engine::Ref<Shelf>& s) { return s.get() == &shelf || !s; });
}

}  // namespace game
