#pragma once
// The price panel: shows an item's market and cost price and sets its sell
// price between the cost and 1.3 times it. Hiding the panel applies the price.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"

namespace engine::ui {
class Text;
class Slider;
}  // namespace engine::ui

namespace game {

class Item;
class PriceTag;

class ItemInfoManager : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> marketPriceText;
  engine::Ref<engine::ui::Text> costPriceText;
  engine::Ref<engine::ui::Text> profitText;
  engine::Ref<engine::ui::Slider> sellPriceSlider;
  engine::Ref<engine::ui::Text> sellPriceText;
  float marketPrice = 0;
  float costPrice = 0;
  float sellPrice = 0;
  float profit = 0;
  static inline engine::RunValue<float> currentSellPrice{0.0f};
  engine::Ref<PriceTag> currentPriceTag;
  bool isTradingCard = false;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetItemInfo(Item& item, PriceTag& priceTag);
  void SetItemInfo(float marketPrice, float costPrice);
  void OnSellPriceSliderChanged(float value);
  void UpdateProfit();

 private:
  bool listening_ = false;
};

}  // namespace game
