/*
 * Puts a card on sale in one table slot and frees the slot again. TryPlace and PlaceKept share
 * Place, which refuses before changing anything, then spawns the card, marks the slot taken,
 * stocks the shelf and reports to the floor model. SetAvailability(true) is the way back.
 */
#include "game/shop/tables/TableSlot.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Shape.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/shop/GameConstants.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/model/ShopModel.h"
#include "game/shop/tables/TableCard.h"

namespace game {

void TableSlot::OnStart() {
  if (!shelf) shelf = GetComponent<Shelf>();
}

Floor& TableSlot::floor() const {
  if (!floor_) floor_ = &ShopModel::Of(const_cast<engine::Scene&>(scene())).floor;
  return *floor_;
}

// Registers the slot under its object path on first use; kNoId marks an id not yet fetched, and
// later calls reuse the cached one.
TableSlotId TableSlot::floorId() const {
  if (floorId_ == kNoId) floorId_ = floor().AddTableSlot(ObjectPath(object()));
  return floorId_;
}

bool TableSlot::HasItem() const {
  return tableCard && tableCard->HasItem();
}

void TableSlot::SetAvailability(bool available) {
  if (priceTag) priceTag->object().SetActive(!available);
  if (priceTagText) priceTagText->object().SetActive(!available);
  // A taken slot cannot be aimed at.
  if (auto* shape = GetComponent<engine::Shape>()) shape->SetEnabled(available);
  isAvailable = available;
  // Freed by a card buyer: the card is in its hand, no longer on the table.
  if (available) floor().TakeCard(floorId());
}

bool TableSlot::TryPlace(const CardRef& card) {
  return Place(card, false);
}

bool TableSlot::PlaceKept(const CardRef& card) {
  return Place(card, true);
}

bool TableSlot::Place(const CardRef& card, bool kept) {
  if (!isAvailable) {
    engine::Log::Info("Shelf is full");
    return false;
  }
  if (!card) {
    engine::Log::Warning("No card to place on {}.", object().name);
    return false;
  }
  if (!cardPrefab || !*cardPrefab) {
    engine::Log::Error("Table slot {} has no card template.", object().name);
    return false;
  }
  if (!shelf) shelf = GetComponent<Shelf>();
  // Counted only after every refusal above, so a failed attempt does not bring the ad nearer. The
  // short circuit keeps restored cards out of the count as well.
  const bool adDue = !kept && CheckForInterstitialAds();

  engine::Transform* parent = cardParent ? cardParent.get() : &transform();
  engine::SceneObject& cardObject =
      scene().Spawn(*cardPrefab, parent->position(), parent->rotation(), parent);
  tableCard = cardObject.GetComponent<TableCard>();
  // Filled before the shelf receives the item below, so an item linked to the TableCard already
  // carries this card's prices.
  if (tableCard) tableCard->PlaceCard(card);

  SetAvailability(false);

  // The item linked on the TableCard wins; otherwise one on the spawned object itself is used.
  Item* item = tableCard && tableCard->item ? tableCard->item.get() : cardObject.GetComponent<Item>();
  if (item) {
    item->type = ItemType::None;
    if (shelf) shelf->AddItem(*item);
  }
  if (auto* shape = GetComponent<engine::Shape>()) shape->SetEnabled(false);
  // The tutorial, the ad and the analytics answer on the floor's word.
  floor().DisplayCard(floorId(), card->id, kept, adDue);
  return true;
}

bool TableSlot::CheckForInterstitialAds() {
  // The fourth card placed in a run shows an ad, then every third one.
  int& placed = GameConstants::totalCardPlaced.get();
  // Starting from 0, three placements leave the count at 3. The fourth is due and restarts it at
  // 1, not 0, because it counts itself; two more bring it back to 3, so the seventh is due.
  const bool due = placed > 2;
  if (due) placed = 0;
  ++placed;
  return due;
}

void TableSlot::UpdatePriceTag(Money price) {
  if (priceTag) {
    priceTag->isReadyToUpdate = true;
    priceTag->itemTypeToUpdate = itemType;
  }
  if (priceTagText) priceTagText->text = "Price: $" + price.ToF2();
}

}  // namespace game
