/*
 * Fills a preview's texts and picture from a card record, then after a pause slides and turns the
 * object once and resets it.
 */
#include "game/cards/CardPreview.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void CardPreview::ShowCardData(const CardRef& cardData) {
  currentCardData = cardData;
  // The null has been stored by now, but the old texts and picture stay and no movement is
  // scheduled.
  if (!cardData) return;
  if (healthText) healthText->text = std::to_string(cardData->health);
  if (powerText) powerText->text = std::to_string(cardData->power);
  if (priceText) priceText->text = "$" + cardData->sellPrice.ToShort();
  if (cardImage) cardImage->texture = cardData->cardImage;
  Invoke(kPauseSeconds, [this] { RotateAndMoveLoop(); });
}

void CardPreview::RotateAndMoveLoop() {
  engine::Transform& t = transform();
  const glm::vec3 to = t.localPosition() - glm::vec3(moveDistance, 0, 0);
  engine::Tween turn = engine::Tweens::LocalTurn(t, glm::vec3(0, 0, 50), rotateDuration).SetEase(easeType);
  engine::Tween move = engine::Tweens::LocalMove(t, to, moveDuration).SetEase(easeType);
  // Runs when the longer tween ends, so that the other is not cut short: with the defaults, the 5
  // s move. It resets to the local origin, not to the starting pose.
  auto snapBack = [this] {
    transform().SetLocalPosition(glm::vec3(0));
    transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  };
  (moveDuration >= rotateDuration ? move : turn).OnComplete(snapBack);
}

}  // namespace game
