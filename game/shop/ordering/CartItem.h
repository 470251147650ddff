#pragma once
// A line of a cart list: a stock kind and how many boxes of it.
#include "game/shop/ordering/StockItem.h"

namespace game {

struct CartItem {
  StockItem item;
  int quantity = 0;
};

}  // namespace game
