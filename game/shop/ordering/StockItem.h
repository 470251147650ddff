#pragma once
// One stock kind as the order menu knows it: what its item template says of
// itself (kind, name, cost). The menu orders whole delivery boxes of it.
#include <string>

#include "game/catalogue/ItemType.h"
#include "game/shared/Money.h"
#include "game/shop/model/ShopModel.h"

namespace game {

struct StockItem {
  ItemType type = ItemType::None;
  std::string itemName;
  Money costPrice;
};

// A delivery box holds a dozen items and is priced at a dozen.
inline constexpr int kItemsPerOrderedBox = ShopModel::kItemsPerBox;
inline Money BoxPrice(const StockItem& item) {
  return ShopModel::BoxPrice(item.costPrice);
}

}  // namespace game
