#pragma once
// The eight stock items and a delivery box for each, with their cost prices.
#include "engine/core/Template.h"
#include "game/catalogue/ItemType.h"
#include "game/shared/Money.h"

namespace scenes::shop {

// What one unit of stock costs the shop.
game::Money CostPrice(game::ItemType type);
// Items a delivery box holds.
inline constexpr int kItemsPerBox = 12;

const engine::Template& ItemTemplate(game::ItemType type);
const engine::Template& DeliveryBoxTemplate(game::ItemType type);

}  // namespace scenes::shop
