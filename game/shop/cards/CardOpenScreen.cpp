/*
 * Plays the opening of a pack, from the pack in the card holder to the first card of the reveal.
 * StartOpenDeck picks the art for the pack's type and hides the holder, StartOpenEffect takes one
 * off the shared count of waiting packs, and OpenEffectCoroutine times the tear and the burst
 * before handing over to the reveal controller. The opening_ flag spans several packs: it stays up
 * until OnDisable, which lowers it and brings the crosshair back.
 */
#include "game/shop/cards/CardOpenScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/cards/CardAnimationController.h"
#include "game/shop/cards/CardAnimator.h"
#include "game/shop/floor/CardHolder.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/model/ShopModel.h"

namespace game {
namespace {

void ShowCrosshair(engine::Scene& scene, bool show) {
  if (PlayerInteraction* player = PlayerInteraction::In(scene)) player->ShowCrosshair(show);
}

}  // namespace

void CardOpenScreen::StartOpenDeck() {
  CardAnimationController* controller = cardAnimationController.get();
  if (!controller) {
    engine::Log::Error("CardOpenScreen has no reveal controller.");
    return;
  }
  controller->currentIndex = 0;
  CardHolder* holder = controller->cardHolder.get();
  Item* pack = holder ? holder->GetItem() : nullptr;
  if (!pack) {
    // Counted packs that are not there: nothing to open, and the lock must not stay on.
    engine::Log::Warning("No pack in the card holder to open.");
    CardAnimationController::deckInHand = 0;
    if (opening_) controller->EndOpening();
    return;
  }
  const int t = static_cast<int>(pack->type);
  engine::Log::Info("index:{}", t - 1);
  // Types 1 to 4 map to art 0 to 3. The clamp keeps other types inside the four-entry arrays: type
  // 0 gives -1 and uses art 0, type 6 gives 5 and uses art 3.
  const size_t index = static_cast<size_t>(std::clamp(t - 1, 0, 3));
  if (packTopImage) packTopImage->texture = packTopImages[index];
  if (packbottomImage) packbottomImage->texture = packBottomImages[index];
  holder->object().SetActive(false);
  if (packTopImage) {
    packTopImage->object().SetActive(true);
    packTopImage->fillAmount = 1;
  }
  StartOpenEffect();
}

void CardOpenScreen::StartOpenEffect() {
  // The analytics and the HUD put away answer the floor.
  ShopModel::Of(scene()).floor.StartOpening();
  if (priceText) priceText->SetActive(false);
  int& waiting = CardAnimationController::deckInHand.get();
  waiting = std::max(0, waiting - 1);
  const bool wasOpening = opening_;
  // Raised before the controller's object is activated, because OnEnable hides the crosshair only
  // while this is set.
  opening_ = true;
  if (cardAnimationController) cardAnimationController->object().SetActive(true);
  // Shown by an earlier pack of this opening: OnEnable did not run again.
  if (wasOpening) ShowCrosshair(scene(), false);
  if (cardBackSide) cardBackSide->SetActive(false);
  if (openImage) openImage->SetActive(false);
  StartRoutine(OpenEffectCoroutine());
}

engine::Routine CardOpenScreen::OpenEffectCoroutine() {
  co_await engine::Seconds(0.5f);
  float elapsed = 0;
  // With openDuration 2 the fill is 0.75 after half a second. A duration of zero skips the loop,
  // and the fill is emptied below.
  while (elapsed < openDuration) {
    elapsed += engine::Time::deltaTime();
    if (packTopImage)
      packTopImage->fillAmount = 1 - std::clamp(openDuration > 0 ? elapsed / openDuration : 1.0f, 0.0f, 1.0f);
    co_await engine::NextFrame();
  }
  if (packTopImage) packTopImage->fillAmount = 0;
  if (openImage) {
    openImage->SetActive(true);
    openImage->transform().SetLocalScale(glm::vec3(0.8f));
    engine::Tweens::Scale(openImage->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
  }
  co_await engine::Seconds(0.5f);
  if (cardBackSide) cardBackSide->SetActive(true);
  co_await engine::Seconds(1.0f);
  if (cardAnimationController) {
    cardAnimationController->specialCardDrawn = false;
    cardAnimationController->ShowNextCard();
  }
  // The price is shown only over a card that is really active after ShowNextCard.
  const bool cardOnShow = cardAnimationController && cardAnimationController->card &&
                          cardAnimationController->card->object().activeSelf();
  if (priceText && cardOnShow) priceText->SetActive(true);
}

void CardOpenScreen::OnUpdate() {
  if (!hintText) return;
  // Only touches numbered below kMouseFingerId count as fingers. The flag is not lowered again
  // here, so the hint stays on "Tap" after the finger lifts.
  for (int i = 0; i < engine::Input::touchCount(); ++i)
    if (engine::Input::GetTouch(i).fingerId < engine::Touch::kMouseFingerId) fingerSeen_ = true;
  hintText->text = fingerSeen_ ? "Tap to continue" : "Click to continue";
}

void CardOpenScreen::OnEnable() {
  if (opening_) ShowCrosshair(scene(), false);
}

void CardOpenScreen::OnDisable() {
  if (!opening_) return;
  // Lowered ahead of the unloading check, so the flag is down even when the crosshair is left
  // alone in a scene being torn down.
  opening_ = false;
  if (scene().isUnloading()) return;
  ShowCrosshair(scene(), true);
}

}  // namespace game
