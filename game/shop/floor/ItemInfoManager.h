#pragma once
// The price panel: shows an item's market and cost price and sets its sell
// price between the cost and 1.3 times it. Hiding the panel applies the price.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/Signal.h"
#include "game/shared/Money.h"

namespace engine::ui {
class Text;
class Slider;
}  // namespace engine::ui

namespace game {

class Item;
class PriceTag;

// The price panel was put away with its price applied.
struct PricePanelClosed {};

class ItemInfoManager : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> marketPriceText;
  engine::Ref<engine::ui::Text> costPriceText;
  engine::Ref<engine::ui::Text> profitText;
  engine::Ref<engine::ui::Slider> sellPriceSlider;
  engine::Ref<engine::ui::Text> sellPriceText;
  Money marketPrice;
  Money costPrice;
  Money sellPrice;
  Money profit;
  static inline engine::RunValue<Money> currentSellPrice{Money()};
  engine::Ref<PriceTag> currentPriceTag;
  bool isTradingCard = false;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetItemInfo(Item& item, PriceTag& priceTag);
  // The slider steps by whole cents; its value is taken as the cents it shows.
  void SetItemInfo(Money marketPrice, Money costPrice);
  void OnSellPriceSliderChanged(float value);
  void UpdateProfit();
  Money TopPrice() const;

  engine::Signal<const PricePanelClosed&> closed;

 private:
  bool listening_ = false;
};

}  // namespace game
