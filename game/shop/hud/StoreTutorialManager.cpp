/*
 * Leads the player through tutorialSteps one at a time. Each frame only the current step's flag is
 * read; once it is set, the step is marked done, the arrow moves on and the next text appears.
 * After the last step a delayed call shows the completion panel and stores that the tutorial was
 * played, which makes a later OnCreate remove the object. Until then one instance survives scene
 * loads and takes over the scene references of each newcomer, so progress is kept.
 */
#include "game/shop/hud/StoreTutorialManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/hud/HUDHandler.h"

namespace game {

namespace {

constexpr float kStartingCash = 500.0f;
constexpr float kCompletionDelay = 3.0f;

void Show(const engine::Ref<engine::SceneObject>& o, bool show) {
  if (o) o->SetActive(show);
}

void ResetCash() {
  PlayerPrefManager::SetCash(kStartingCash);
  if (HUDHandler::Instance) HUDHandler::Instance->SetPlayerCash();
}

}  // namespace

engine::RunValue<bool>& StoreTutorialManager::StepFlag(int index) {
  // The table can be static because the flags belong to the class. Its order must match StepMarker
  // and the steps themselves, and index is not checked here.
  static engine::RunValue<bool>* const flags[kStepCount] = {
      &isLookAround,     &isMoveAround,       &isTakeBox,          &isPlaceProduct,   &isBoxDrop,
      &isSetPriceOnRack, &isPickCardFromRack, &isOpenDeck,         &isSetCardOnTable, &isSetTableCardPrice,
      &isShopOpen,       &isEnterCheckout,    &isPerformCheckouts, &isOrderPlaced};
  return *flags[index];
}

bool& StoreTutorialManager::StepMarker(int index) {
  // Built anew on each call because the markers are instance members; a static table would keep
  // pointing into the first instance that used it.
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
    // The handover has to come before ClaimInstance, which removes this duplicate's object.
    Instance->AdoptScene(*this);
    ClaimInstance(this, engine::Duplicate::RemoveObject);
    return;
  }
  ClaimInstance(this, engine::Duplicate::RemoveObject);
  scene().KeepAcrossScenes(object());
  WatchForTouches();
}

void StoreTutorialManager::OnDestroy() {
  // pointerWatch_ is still 0 on an instance that never registered, such as a duplicate. The
  // runtime is asked for first because it may already be gone at shutdown.
  if (pointerWatch_ != 0 && engine::Runtime::HasCurrent())
    if (auto* input = engine::Runtime::Current().Find<engine::Input>())
      input->RemovePointerConsumer(pointerWatch_);
  pointerWatch_ = 0;
  ReleaseInstance(this);
}

void StoreTutorialManager::WatchForTouches() {
  // Sees every new press first and claims none of them.
  pointerWatch_ = engine::Input::Current().AddPointerConsumer(
      [](const engine::PointerEvent& e) {
        if (e.phase == engine::PointerPhase::Down && e.pointerId < engine::Touch::kMouseFingerId)
          isTouchPlayer = true;
        return false;
      },
      -1000);
}

void StoreTutorialManager::OnStart() {
  // Whatever cash was set before is replaced, so the steps start from 500.
  ResetCash();
  // Noted before the first text is shown, so OnUpdate rewrites the step only when the input kind
  // changes later.
  shownTouchTexts_ = isTouchPlayer;
  StartStep(currentStepIndex);
}

void StoreTutorialManager::OnUpdate() {
  if (shownTouchTexts_ != isTouchPlayer.get()) {
    shownTouchTexts_ = isTouchPlayer;
    if (!isCompleted()) StartStep(currentStepIndex);
  }
  CheckTutorialSteps();
}

const std::string& StoreTutorialManager::TextOf(const TutorialStep& step) const {
  // A step without touch wording falls back to objectiveText, even for a touch player.
  return isTouchPlayer && !step.touchObjectiveText.empty() ? step.touchObjectiveText : step.objectiveText;
}

void StoreTutorialManager::StartStep(int index) {
  if (index < 0 || index >= static_cast<int>(tutorialSteps.size())) return;
  Show(objectivePanel, true);
  if (objectiveTextUI) objectiveTextUI->text = TextOf(tutorialSteps[index]);
  if (progressTextUI)
    progressTextUI->text =
        "TUTORIAL  " + std::to_string(index + 1) + " / " + std::to_string(tutorialSteps.size());
}

void StoreTutorialManager::CheckTutorialSteps() {
  // The list's length is not tied to kStepCount, so both bounds are needed: a longer list would
  // otherwise read the flag table past index 13.
  if (currentStepIndex >= static_cast<int>(tutorialSteps.size()) || currentStepIndex >= kStepCount) return;
  bool& marker = StepMarker(currentStepIndex);
  // A flag set ahead of its turn stays set, so that step completes as soon as it becomes current,
  // at most one step per frame.
  if (marker || !StepFlag(currentStepIndex).get()) return;
  // Must run before OnObjectInteracted, which advances currentStepIndex: SetArrow expects the
  // finished step and adds one itself. Finishing step 2 shows arrow 3.
  SetArrow(currentStepIndex);
  marker = true;
  OnObjectInteracted();
}

void StoreTutorialManager::OnObjectInteracted() {
  if (isCompleted()) return;
  tutorialSteps[currentStepIndex].stepCompleted = true;
  // With 14 steps, finishing index 13 leaves 14 here, which is what isCompleted tests for.
  ++currentStepIndex;
  if (!isCompleted()) {
    StartStep(currentStepIndex);
    return;
  }
  if (objectiveTextUI) objectiveTextUI->text = "Tutorial Completed!";
  // Leaves the closing text on screen for three seconds before the panel appears and completion is
  // stored.
  Invoke(kCompletionDelay, [this] { CheckForTutorialCompleted(); });
}

void StoreTutorialManager::HideAllArrows() {
  for (auto& step : tutorialSteps) Show(step.arrowPrefab, false);
}

void StoreTutorialManager::SetArrow(int index) {
  HideAllArrows();
  currentIndexForArrow = index + 1;
  if (currentIndexForArrow >= static_cast<int>(tutorialSteps.size())) {
    engine::Log::Info("return so");
    return;
  }
  Show(tutorialSteps[currentIndexForArrow].arrowPrefab, true);
}

// Takes the step whose arrow is wanted, unlike SetArrow, which takes the one just finished.
void StoreTutorialManager::ShowStepArrow(int index) {
  HideAllArrows();
  if (index >= 0 && index < static_cast<int>(tutorialSteps.size()))
    Show(tutorialSteps[index].arrowPrefab, true);
}

void StoreTutorialManager::CheckForTutorialCompleted() {
  Show(onCompletePanel, true);
  // Money earned or spent during the steps is discarded, so normal play also starts from 500.
  ResetCash();
  PlayerPrefManager::SetIsShopTutorialPlayed(1);
  engine::Log::Info("Tutorial Completed");
}

void StoreTutorialManager::PlayerInteracted() {
  if (OnPlayerInteracted->listenerCount() > 0) OnPlayerInteracted->Invoke();
}

void StoreTutorialManager::ResetTutorial() {
  // A completed tutorial never runs again, also not after a restart in the
  // same run.
  if (PlayerPrefManager::GetIsShopTutorialPlayed() != 0) return;
  for (int i = 0; i < kStepCount; ++i) {
    // Flags and markers are cleared together: a leftover flag would complete its step at once, and
    // a leftover marker would block it for good.
    StepFlag(i) = false;
    StepMarker(i) = false;
  }
  currentStepIndex = 0;
  for (auto& step : tutorialSteps) {
    step.stepCompleted = false;
    Show(step.arrowPrefab, false);
  }
  StartStep(0);
}

void StoreTutorialManager::LoadTheScene(const std::string& name) {
  engine::Runtime::Current().LoadScene(name);
}

// Only scene references are taken over; the texts, flags and step index of the running instance
// stay as they are.
void StoreTutorialManager::AdoptScene(const StoreTutorialManager& fresh) {
  objectiveTextUI = fresh.objectiveTextUI;
  objectivePanel = fresh.objectivePanel;
  progressTextUI = fresh.progressTextUI;
  onCompletePanel = fresh.onCompletePanel;
  for (size_t i = 0; i < tutorialSteps.size() && i < fresh.tutorialSteps.size(); ++i)
    tutorialSteps[i].arrowPrefab = fresh.tutorialSteps[i].arrowPrefab;
  // The new scene's arrows may start out visible, so all are hidden before the current one is
  // shown.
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
