#pragma once
// The view of one cart line; a building block for a cart list. The ordering
// flow itself makes no cart lines.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/shop/ordering/CartItem.h"

namespace engine::ui {
class Text;
class Button;
}  // namespace engine::ui

namespace game {

class CartItemUIHandler : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> itemNameText;
  engine::Ref<engine::ui::Text> unitPriceText;
  engine::Ref<engine::ui::Text> costPriceText;
  engine::Ref<engine::ui::Text> quantityText;
  engine::Ref<engine::ui::Button> addButton;
  engine::Ref<engine::ui::Button> minusButton;
  CartItem cartItem;

  void Initialize(const CartItem& item);
  void UpdateCartItem(const CartItem& item);
  void UpdateUI();
};

}  // namespace game
