/*
 * Keeps one shop tutorial running across scene loads. The first instance claims the singleton and
 * is kept; when a later scene brings another, the running one takes over its interface and arrows
 * before the newcomer goes. Step indexes reach flags and markers through two parallel tables. A
 * stored completion mark ends the tutorial at creation and blocks resets.
 */
#include "game/shop/guidance/StoreTutorialManager.h"

#include "engine/core/Scene.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/hud/ShopHud.h"

namespace game {

engine::RunValue<bool>& StoreTutorialManager::StepFlag(int index) {
  // The order must match the table in StepDone: index 2 is isTakeBox here and isTakeBoxDone there.
  static engine::RunValue<bool>* const flags[kStepCount] = {
      &isLookAround,     &isMoveAround,       &isTakeBox,          &isPlaceProduct,   &isBoxDrop,
      &isSetPriceOnRack, &isPickCardFromRack, &isOpenDeck,         &isSetCardOnTable, &isSetTableCardPrice,
      &isShopOpen,       &isEnterCheckout,    &isPerformCheckouts, &isOrderPlaced};
  return *flags[index];
}

bool& StoreTutorialManager::StepDone(int index) {
  // Built on each call, unlike the flag table, because the markers belong to this instance.
  bool* const markers[kStepCount] = {&isLookAroundDone,        &isMoveAroundDone, &isTakeBoxDone,
                                     &isPlaceProductDone,      &isBoxDropDone,    &isSetPriceOnRackDone,
                                     &isPickCardFromRackDone,  &isOpenDeckDone,   &isSetCardOnTableDone,
                                     &isSetTableCardPriceDone, &isShopOpenDone,   &isEnterCheckoutDone,
                                     &isPerformCheckoutsDone,  &isOrderPlacedDone};
  return *markers[index];
}

void StoreTutorialManager::OnCreate() {
  if (PlayerPrefManager::GetIsShopTutorialPlayed() != 0) {
    HideAllArrows();
    Show(objectivePanel, false);
    scene().Destroy(object());
    return;
  }
  if (Instance && Instance != this) {
    // The handover comes first, because the claim below is what removes this object as a
    // duplicate.
    Instance->AdoptScene(*this);
    ClaimInstance(this, engine::Duplicate::RemoveObject);
    return;
  }
  ClaimInstance(this, engine::Duplicate::RemoveObject);
  scene().KeepAcrossScenes(object());
  WatchForTouches();
}

void StoreTutorialManager::StoreCompletion() {
  PlayerPrefManager::SetIsShopTutorialPlayed(1);
}

void StoreTutorialManager::ResetTutorial() {
  if (PlayerPrefManager::GetIsShopTutorialPlayed() != 0) return;
  TutorialBase::ResetTutorial();
}

void StoreTutorialManager::AdoptScene(const StoreTutorialManager& fresh) {
  objectiveTextUI = fresh.objectiveTextUI;
  objectivePanel = fresh.objectivePanel;
  progressTextUI = fresh.progressTextUI;
  onCompletePanel = fresh.onCompletePanel;
  for (size_t i = 0; i < tutorialSteps.size() && i < fresh.tutorialSteps.size(); ++i)
    tutorialSteps[i].arrowPrefab = fresh.tutorialSteps[i].arrowPrefab;
  // Hides each arrow of the new scene, including those past the shorter list that the loop above
  // did not adopt.
  for (auto& step : fresh.tutorialSteps) Show(step.arrowPrefab, false);
  if (isCompleted()) {
    // Finished in this run: the new scene shows no tutorial.
    Show(objectivePanel, false);
    return;
  }
  ShowStepArrow(currentStepIndex);
  StartStep(currentStepIndex);
}

}  // namespace game
