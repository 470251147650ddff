/*
 * Keeps one menu row's box count and texts, and passes each step up or down on to the
 * OrderManager's cart. The row's count and the cart's list for itemID are separate records, so a
 * change to one must be matched in the other. The stock kind is copied from availableItems when
 * the row starts.
 */
#include "game/shop/ordering/ItemUIHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/model/ShopModel.h"
#include "game/shop/ordering/OrderManager.h"

namespace game {

void ItemUIHandler::OnEnable() {
  Invoke(kRefreshDelay, [this] { UpdateUI(); });
}

void ItemUIHandler::OnStart() {
  OrderManager* manager = OrderManager::Instance;
  // itemID is both the index into availableItems and the cart row; without a match the row keeps
  // the item it already has.
  if (!manager || itemID < 0 || itemID >= static_cast<int>(manager->availableItems.size())) {
    engine::Log::Warning("Order row " + std::to_string(itemID) + " has no stock item.");
    UpdateUI();
    return;
  }
  Initialize(manager->availableItems[itemID]);
}

void ItemUIHandler::Initialize(const StockItem& stockItem) {
  item = stockItem;
  if (itemImage) itemImage->color = itemIcon;
  UpdateUI();
}

void ItemUIHandler::UpdateUI() {
  if (itemNameText) itemNameText->text = item.itemName;
  if (unitPriceText) unitPriceText->text = "Unit Price $" + item.costPrice.ToF2();
  if (quantityText) quantityText->text = std::to_string(currentQuantity);
  if (costPriceText) costPriceText->text = "Cost Price <color=#FF7600>$" + BoxPrice(item).ToF2() + "</color>";
}

void ItemUIHandler::IncrementQuantity() {
  ShopModel::Of(scene()).ChangeCart(false);
  if (OrderManager::Instance) OrderManager::Instance->AddItemToCart(item, itemID);
  ++currentQuantity;
  UpdateUI();
}

void ItemUIHandler::DecrementQuantity() {
  ShopModel::Of(scene()).ChangeCart(false);
  if (OrderManager::Instance) OrderManager::Instance->RemoveItemToCart(item, itemID);
  // At zero the count stays put, as does the cart, whose empty list has nothing to remove.
  if (currentQuantity > 0) --currentQuantity;
  UpdateUI();
}

void ItemUIHandler::AddToCart() {
  UpdateUI();
}

void ItemUIHandler::ResetQuantityAndUpdateUI() {
  ResetQuantity();
  UpdateUI();
}

void ItemUIHandler::ResetQuantity() {
  // Touches the row's count only; the cart lists are emptied separately by OrderManager.
  currentQuantity = 0;
}

}  // namespace game
