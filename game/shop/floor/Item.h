#pragma once
// A sellable thing: a sealed pack, a sealed box of packs, or a single card
// laid out on a display table.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/catalogue/ItemType.h"
#include "game/shared/Money.h"

namespace game {

class ItemForCounter;
class Shelf;

class Item : public engine::Component {
 public:
  bool isTradingCard = false;
  engine::Ref<ItemForCounter> counterItem;
  ItemType type = ItemType::None;
  std::string itemName;
  Money marketPrice;
  Money costPrice;
  Money sellPrice;
  // A price brought back from the kept shop survives the item's start.
  bool isPriceKept = false;
  // The shelf it was last taken from, where an unpaid item goes back to.
  engine::Ref<Shelf> lastShelf;

  const std::string& ItemName() const { return itemName; }

  void OnStart() override { UpdateName(); }
  // Names the item after its type and derives its prices from the cost;
  // a table card keeps the prices its card gave it.
  void UpdateName();
};

}  // namespace game
