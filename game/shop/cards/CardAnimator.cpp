/*
 * Turns one card from its back to its face, holds it, then sends it off and asks the controller
 * for the next. The controller fills in the card with SetCardData and then calls
 * FlipCardAndShowNext, which records it as owned and starts the flip. A tap watch and a timer run
 * side by side from there, and both lead to MoveAndRotateTowardsTarget, where `leaving_` lets one
 * through. The end of that move calls ShowNextCard, which reuses this same object for the next
 * card, so the pack advances through this chain.
 */
#include "game/shop/cards/CardAnimator.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/cards/CardAnimationController.h"

namespace game {

void CardAnimator::SetCardData(const CardRef& card) {
  cardData = card;
  if (!cardData) return;
  if (cardImage) cardImage->texture = cardData->cardImage;
  for (auto& frame : cardPrefabs)
    if (frame) frame->SetActive(false);
  // A type past the end of the list leaves every frame hidden instead of reading out of range.
  const auto index = static_cast<size_t>(cardData->cardType);
  if (index < cardPrefabs.size() && cardPrefabs[index]) cardPrefabs[index]->SetActive(true);
  if (cardNameText) cardNameText->text = cardData->cardName;
  if (powerText) powerText->text = std::to_string(cardData->power);
  if (healthText) healthText->text = std::to_string(cardData->health);
  if (priceText) priceText->text = "$" + cardData->sellPrice.ToShort();
}

void CardAnimator::FlipCardAndShowNext() {
  // The card is the player's from the moment it starts to turn.
  if (cardData) PlayerPrefManager::AddPurchasedCard(cardData);
  object().SetActive(true);
  FlipCard();
}

void CardAnimator::FlipCard() {
  leaving_ = false;
  // A leftover move of the previous card must not carry this one off.
  engine::Tweens::Kill(transform());
  if (initialTransform) {
    transform().SetLocalPosition(initialTransform->localPosition());
    transform().SetLocalRotation(initialTransform->localRotation());
  }
  // With no rotation the card's back faces the viewer, so the half turn below ends on its face.
  transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  // Puts the new pose on the view at once, without waiting for the next late update.
  SyncView();
  engine::Tweens::LocalTurn(transform(), glm::vec3(0, 180, 0), kFlipSeconds).SetEase(engine::Ease::OutBack);
  StartRoutine(TouchDetectionCoroutine());
  Invoke(kShowSeconds, [this] {
    if (!touchDetected) MoveAndRotateTowardsTarget();
  });
}

engine::Routine CardAnimator::TouchDetectionCoroutine() {
  float elapsed = 0;
  while (elapsed < kShowSeconds) {
    elapsed += engine::Time::deltaTime();
    const bool touchBegan =
        engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
    // Taps count only after the first second, which is as long as the flip takes, so the face is
    // seen before a tap can send it away.
    if (elapsed > kIgnoreTapSeconds && (touchBegan || engine::Input::GetMouseButtonDown(0))) {
      touchDetected = true;
      break;
    }
    co_await engine::NextFrame();
  }
  if (touchDetected) MoveAndRotateTowardsTarget();
}

void CardAnimator::MoveAndRotateTowardsTarget() {
  // The timer and the tap watch can both end in one frame: a card leaves once.
  if (leaving_) return;
  leaving_ = true;
  // Without a target the card stays in place, but the tween still runs and its completion still
  // brings the next card.
  const glm::vec3 to = targetTransform ? targetTransform->localPosition() : transform().localPosition();
  const glm::quat turn = targetTransform ? targetTransform->localRotation() : transform().localRotation();
  engine::Tweens::LocalMove(transform(), to, kLeaveSeconds).SetEase(engine::Ease::InOutQuad);
  engine::Tweens::LocalTurn(transform(), turn, kLeaveSeconds)
      .SetEase(engine::Ease::InOutQuad)
      .OnComplete([this] {
        // The reset hides this object, so it has to come before ShowNextCard, which shows it again
        // for the next card.
        ResetCardRotation();
        if (CardAnimationController::Instance) CardAnimationController::Instance->ShowNextCard();
      });
}

void CardAnimator::ResetCardRotation() {
  transform().SetLocalRotation(initialTransform ? initialTransform->localRotation() : glm::quat(1, 0, 0, 0));
  object().SetActive(false);
}

void CardAnimator::OnLateUpdate() {
  SyncView();
}

void CardAnimator::SyncView() {
  if (!view) return;
  const glm::quat q = transform().localRotation();
  // How much of the card faces the viewer, and which side.
  const glm::vec3 normal = q * glm::vec3(0, 0, 1);
  const glm::vec3 up = q * glm::vec3(0, 1, 0);
  const bool showsFace = normal.z < 0;
  engine::Transform& v = view->transform();
  v.SetLocalPosition(transform().localPosition());
  // The width follows the cosine of the turn: at 60 degrees normal.z is 0.5 and the card is drawn
  // half as wide. The floor of 0.02 keeps it from reaching zero width edge-on.
  v.SetLocalScale({std::max(0.02f, std::abs(normal.z)), 1, 1});
  // Roll is read from where the card's up axis points on screen: up at (-1, 0) gives atan2(1, 0),
  // a roll of 90 degrees.
  const float roll = glm::degrees(std::atan2(-up.x, up.y));
  v.SetLocalRotation(glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1)));
  if (face && face->activeSelf() != showsFace) face->SetActive(showsFace);
  if (back && back->activeSelf() == showsFace) back->SetActive(!showsFace);
}

}  // namespace game
