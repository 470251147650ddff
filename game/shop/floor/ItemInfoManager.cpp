/*
 * Fills the price panel from an item, follows its slider and has a price tag apply the result.
 * SetItemInfo with an item must come before the panel is hidden, since OnDisable applies a price
 * only through the tag stored there. That tag reads the static currentSellPrice, which
 * UpdateProfit keeps equal to sellPrice.
 */
#include "game/shop/floor/ItemInfoManager.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/model/ShopModel.h"

namespace game {

void ItemInfoManager::OnStart() {
  // listening_ keeps a repeated start from adding a second listener.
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
  closed.Raise({});
}

void ItemInfoManager::SetItemInfo(Item& item, PriceTag& priceTag) {
  isTradingCard = item.isTradingCard;
  SetItemInfo(item.marketPrice, item.costPrice);
  item.sellPrice = currentSellPrice;
  currentPriceTag = priceTag;
}

void ItemInfoManager::SetItemInfo(Money market, Money cost) {
  currentSellPrice = cost;
  sellPrice = cost;
  marketPrice = market;
  costPrice = cost;
  if (marketPriceText) marketPriceText->text = "Market Price: $" + market.ToF2();
  if (costPriceText) costPriceText->text = "Cost Price: $" + cost.ToF2();
  if (sellPriceSlider) {
    sellPriceSlider->SetStep(0.01f);
    // TopPrice reads costPrice, so the cost has to be stored before the range is set.
    sellPriceSlider->SetRange(cost.DollarsFloat(), TopPrice().DollarsFloat());
    sellPriceSlider->SetValue(cost.DollarsFloat());
  }
  UpdateProfit();
}

void ItemInfoManager::OnSellPriceSliderChanged(float value) {
  // Keeps the slider's value inside the allowed prices: with a cost of $10.00, a value of 9
  // becomes $10.00.
  sellPrice = std::clamp(Money::FromDollars(value), costPrice, TopPrice());
  UpdateProfit();
}

Money ItemInfoManager::TopPrice() const {
  return ShopModel::TopPrice(costPrice);
}

void ItemInfoManager::UpdateProfit() {
  profit = sellPrice - costPrice;
  currentSellPrice = sellPrice;
  if (profitText) profitText->text = "Profit: $" + profit.ToF2();
  if (sellPriceText) sellPriceText->text = "Sell Price: $" + sellPrice.ToF2();
}

}  // namespace game
