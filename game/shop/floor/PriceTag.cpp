/*
 * Asks for the price panel for the item on top of a shelf and applies the price set there.
 * Interact only raises a signal; when the panel is hidden it calls one of the update methods,
 * which read the static currentSellPrice. A tag ignores the player until Shelf::UpdatePriceTag has
 * made it ready.
 */
#include "game/shop/floor/PriceTag.h"

#include "engine/core/Log.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/ItemInfoManager.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/floor/Shelf.h"

namespace game {

void PriceTag::Interact() {
  if (!isReadyToUpdate || !shelf) return;
  // An empty shelf has nothing to price.
  Item* top = shelf->TopItem();
  if (!top) return;
  pricePanelAsked.Raise({this, top});
}

void PriceTag::OnPointerDown() {
  if (!isReadyToUpdate) return;
  if (!playerInteraction) playerInteraction = PlayerInteraction::In(scene());
  if (playerInteraction && playerInteraction->canInteract) Interact();
}

void PriceTag::UpdateSellPrices() {
  const Money price = ItemInfoManager::currentSellPrice;
  if (ShelfManager* shelves = ShelfManager::Instance) {
    // Kept by kind, so stock that Shelf::Attach adds later sells at this price too.
    shelves->SetPriceOf(itemTypeToUpdate, price);
    for (auto& s : shelves->shelves) {
      if (!s || s->itemType != itemTypeToUpdate) continue;
      for (auto& item : s->itemStack)
        if (item) item->sellPrice = price;
      // Every repriced shelf shows its new price at once, not at its next change.
      s->UpdatePriceTag(price);
    }
  }
  // Refreshes the tag's own shelf even when there is no ShelfManager.
  if (shelf) shelf->UpdatePriceTag(price);
  sellPriceSet.Raise({itemTypeToUpdate, false});
  engine::Log::Info("Updated sell prices for all {} items in all shelves.", ItemTypeName(itemTypeToUpdate));
}

void PriceTag::UpdateSellPricesForCard() {
  sellPriceSet.Raise({itemTypeToUpdate, true});
  if (!shelf) return;
  const Money price = ItemInfoManager::currentSellPrice;
  // Only the top item is repriced; other cards keep their own prices.
  if (Item* top = shelf->TopItem()) top->sellPrice = price;
  shelf->UpdatePriceTag(price);
}

}  // namespace game
