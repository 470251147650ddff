#pragma once
// One row of the order menu: a stock kind, its prices and the number of
// boxes of it in the cart, raised and lowered with the row's buttons.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shop/ordering/StockItem.h"

namespace engine::ui {
class Text;
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class ItemUIHandler : public engine::Component {
 public:
  static constexpr float kRefreshDelay = 0.25f;

  int itemID = 0;
  engine::Ref<engine::ui::Text> itemNameText;
  engine::Ref<engine::ui::Text> unitPriceText;
  engine::Ref<engine::ui::Text> costPriceText;
  engine::Ref<engine::ui::Text> quantityText;
  engine::Ref<engine::ui::Button> addButton;
  engine::Ref<engine::ui::Button> minusButton;
  engine::Ref<engine::ui::Button> addToCartButton;
  StockItem item;
  engine::Ref<engine::ui::Image> itemImage;
  glm::vec4 itemIcon{1, 1, 1, 1};
  int currentQuantity = 0;

  void OnEnable() override;
  void OnStart() override;

  void Initialize(const StockItem& stockItem);
  void UpdateUI();
  int GetCurrentQuantity() const { return currentQuantity; }
  void IncrementQuantity();
  void DecrementQuantity();
  void AddToCart();
  void ResetQuantityAndUpdateUI();
  void ResetQuantity();
};

}  // namespace game
