#pragma once
// A decorative card that slides and turns once, a while after it is filled.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "game/catalogue/CardData.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class CardPreview : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> cardImage;
  engine::Ref<engine::ui::Text> healthText, powerText, priceText;
  float rotateDuration = 2;
  float moveDuration = 5;
  // Screen layout units.
  float moveDistance = 400;
  engine::Ease easeType = engine::Ease::Linear;
  CardRef currentCardData;

  static constexpr float kPauseSeconds = 3;

  void ShowCardData(const CardRef& cardData);
  void RotateAndMoveLoop();
};

}  // namespace game
