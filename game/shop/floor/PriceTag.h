#pragma once
// The label on a shelf's edge: shows the price and opens the price panel.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/catalogue/ItemType.h"
#include "game/shop/floor/IInteractable.h"

namespace game {

class Shelf;
class PlayerInteraction;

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
};

}  // namespace game
