/*
 * Names an item after its type; a $10.00 cost gives a $10.00 sell and $12.00 market price.
 */
#include "game/shop/floor/Item.h"

#include "engine/core/SceneObject.h"

namespace game {

void Item::UpdateName() {
  itemName = ItemDisplayName(type);
  object().name = itemName;
  if (isTradingCard || isPriceKept) return;
  sellPrice = costPrice;
  marketPrice = Money::FromDollars(costPrice.Dollars() * 1.2);
}

}  // namespace game
