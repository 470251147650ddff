#pragma once
// The label on a shelf's edge: shows the price and opens the price panel.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/catalogue/ItemType.h"
#include "game/shop/floor/IInteractable.h"

namespace game {

class Shelf;
class PlayerInteraction;
class Item;
class PriceTag;

// The player asked for the price panel of the item on top of a tag's shelf.
struct PricePanelAsked {
  PriceTag* tag;
  Item* item;
};
// A price set on the panel was applied: to every shelf of a kind, or to one table card.
struct SellPriceSet {
  ItemType kind;
  bool tableCard;
};

class PriceTag : public engine::Component, public IInteractable {
 public:
  engine::Ref<Shelf> shelf;
  ItemType itemTypeToUpdate = ItemType::None;
  engine::Ref<PlayerInteraction> playerInteraction;
  bool isReadyToUpdate = false;

  void Interact() override;
  void OnPointerDown() override;
  void UpdateSellPrices();
  void UpdateSellPricesForCard();
  void UpdateItemType(ItemType newType) { itemTypeToUpdate = newType; }

  // The shop's tags all speak through these; the HUD and the tutorial listen.
  static inline engine::Signal<const PricePanelAsked&> pricePanelAsked;
  static inline engine::Signal<const SellPriceSet&> sellPriceSet;
};

}  // namespace game
