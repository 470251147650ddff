/*
 * Copies a cart line and writes its name, unit price, box count and price per box into whichever
 * text fields are bound. The cost shown is for one box, whatever the quantity.
 */
#include "game/shop/ordering/CartItemUIHandler.h"

#include <string>

#include "engine/ui/Format.h"
#include "engine/ui/Text.h"

namespace game {

void CartItemUIHandler::Initialize(const CartItem& item) {
  cartItem = item;
  UpdateUI();
}

void CartItemUIHandler::UpdateCartItem(const CartItem& item) {
  cartItem = item;
  UpdateUI();
}

void CartItemUIHandler::UpdateUI() {
  if (itemNameText) itemNameText->text = cartItem.item.itemName;
  if (unitPriceText) unitPriceText->text = "Unit Price $" + cartItem.item.costPrice.ToF2();
  if (quantityText) quantityText->text = std::to_string(cartItem.quantity);
  if (costPriceText) costPriceText->text = "Cost Per Box $" + BoxPrice(cartItem.item).ToF2();
}

}  // namespace game
