#pragma once
// One tile of the collection screen.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "game/catalogue/CardData.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class CardUI : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> cardNameText, powerText, healthText, priceText;
  engine::Ref<engine::ui::Image> cardImage;
  engine::Ref<engine::ui::Button> cardButton;
  engine::Ref<engine::ui::Image> BGImage;
  // Tile backgrounds indexed by CardType.
  std::array<std::shared_ptr<engine::Image>, 4> bgSprite;
  CardRef cardData;

  // A missing record leaves the tile as it is.
  void SetCardData(const CardRef& card);
};

}  // namespace game
