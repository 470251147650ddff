/*
 * Sets a sell price from a slider: SetItemInfo loads an item and its tag, slider moves pass
 * through OnSellPriceSliderChanged to UpdateProfit, and OnDisable has the tag update its prices.
 * The chosen price is also kept in the static currentSellPrice, one value shared by all panels.
 */
#include "game/shop/floor/ItemInfoManager.h"

#include "engine/ui/Format.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/hud/HUDHandler.h"

namespace game {

using engine::ui::FormatF2;

void ItemInfoManager::OnStart() {
  // The flag keeps a second start from adding the listener twice.
  if (sellPriceSlider && !listening_) {
    listening_ = true;
    sellPriceSlider->onValueChanged.AddListener([this](float v) { OnSellPriceSliderChanged(v); });
  }
}

void ItemInfoManager::OnEnable() {
  UpdateProfit();
}

void ItemInfoManager::OnDisable() {
  // Only a panel that was opened for a tag applies a price; the scene
  // unloading disables it too.
  PriceTag* tag = currentPriceTag.get();
  if (!tag || scene().isUnloading()) return;
  if (isTradingCard)
    tag->UpdateSellPricesForCard();
  else
    tag->UpdateSellPrices();
  if (HUDHandler::Instance) HUDHandler::Instance->SetGameplayUICanvas(true);
}

void ItemInfoManager::SetItemInfo(Item& item, PriceTag& priceTag) {
  isTradingCard = item.isTradingCard;
  SetItemInfo(item.marketPrice, item.costPrice);
  // Must follow the call above, which sets currentSellPrice to this item's cost.
  item.sellPrice = currentSellPrice;
  currentPriceTag = priceTag;
}

void ItemInfoManager::SetItemInfo(float market, float cost) {
  currentSellPrice = cost;
  sellPrice = cost;
  marketPrice = market;
  costPrice = cost;
  if (marketPriceText) marketPriceText->text = "Market Price: $" + FormatF2(market);
  if (costPriceText) costPriceText->text = "Cost Price: $" + FormatF2(cost);
  if (sellPriceSlider) {
    // A cost of 10 gives a range of 10 to 13, so profit runs from 0 to 3. The range goes first so
    // that the value is set against this item's limits.
    sellPriceSlider->SetRange(cost, cost * 1.3f);
    sellPriceSlider->SetValue(cost);
  }
  UpdateProfit();
}

void ItemInfoManager::OnSellPriceSliderChanged(float value) {
  sellPrice = value;
  UpdateProfit();
}

void ItemInfoManager::UpdateProfit() {
  profit = sellPrice - costPrice;
  currentSellPrice = sellPrice;
  if (profitText) profitText->text = "Profit: $" + FormatF2(profit);
  if (sellPriceText) sellPriceText->text = "Sell Price: $" + FormatF2(sellPrice);
}

}  // namespace game
