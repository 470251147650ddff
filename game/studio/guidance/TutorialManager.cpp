#include "game/studio/guidance/TutorialManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shell/TouchPlayer.h"
#include "game/studio/construction/HudHandler.h"

namespace game {

namespace {

constexpr float kStartingCash = 500.0f;
constexpr float kCompletionDelay = 3.0f;

void Show(const engine::Ref<engine::SceneObject>& o, bool show) {
  if (o) o->SetActive(show);
}

void ResetCash() {
  PlayerPrefManager::SetCash(kStartingCash);
  if (HudHandler::Instance) HudHandler::Instance->UpdatePlayerCash();
}

}  // namespace

engine::RunValue<bool>& TutorialManager::StepFlag(int index) {
  static engine::RunValue<bool>* const flags[kStepCount] = {
      &isMoveAround, &isBuildingBuilt,   &isWriterHired,  &isDirectorHired,
      &isActorHired, &isProductionHired, &isMovieCreated, &isMoviePublished};
  return *flags[index];
}

bool& TutorialManager::StepDone(int index) {
  bool* const done[kStepCount] = {&isMoveAroundDone,    &isBuildingBuiltDone, &isWriterHiredDone,
                                  &isDirectorHiredDone, &isActorHiredDone,    &isProductionHiredDone,
                                  &isMovieCreatedDone,  &isMoviePublishedDone};
  return *done[index];
}

void TutorialManager::OnCreate() {
  if (!ClaimInstance(this, engine::Duplicate::RemoveObject)) return;
  // Each visit to the tutorial scene starts from its first step: flags left
  // from an earlier visit belong to a lot that no longer exists.
  for (int i = 0; i < kStepCount; ++i) StepFlag(i) = false;
  touchWatch_ = TouchPlayer::Watch();
}

void TutorialManager::OnDestroy() {
  TouchPlayer::Unwatch(touchWatch_);
  touchWatch_ = 0;
  ReleaseInstance(this);
}

void TutorialManager::OnStart() {
  ResetCash();
  shownTouchTexts_ = TouchPlayer::isTouchPlayer;
  StartStep(currentStepIndex);
}

void TutorialManager::OnUpdate() {
  if (shownTouchTexts_ != TouchPlayer::isTouchPlayer.get()) {
    shownTouchTexts_ = TouchPlayer::isTouchPlayer;
    if (!isCompleted()) StartStep(currentStepIndex);
  }
  // One step a frame: a flag raised early counts once its step is current.
  const int i = currentStepIndex;
  if (i >= static_cast<int>(tutorialSteps.size()) || i >= kStepCount) return;
  if (StepDone(i) || !StepFlag(i).get()) return;
  SetArrow(i);
  StepDone(i) = true;
  OnObjectInteracted();
}

const std::string& TutorialManager::TextOf(const TutorialStep& step) const {
  return TouchPlayer::isTouchPlayer && !step.touchObjectiveText.empty() ? step.touchObjectiveText
                                                                        : step.objectiveText;
}

void TutorialManager::StartStep(int index) {
  if (index < 0 || index >= static_cast<int>(tutorialSteps.size())) return;
  if (objectiveTextUI) objectiveTextUI->text = TextOf(tutorialSteps[index]);
  if (progressTextUI)
    progressTextUI->text =
        "TUTORIAL  " + std::to_string(index + 1) + " / " + std::to_string(tutorialSteps.size());
}

void TutorialManager::OnObjectInteracted() {
  if (isCompleted()) return;
  tutorialSteps[currentStepIndex].stepCompleted = true;
  ++currentStepIndex;
  if (!isCompleted()) {
    StartStep(currentStepIndex);
    return;
  }
  Show(sidePanel, false);
  if (objectiveTextUI) objectiveTextUI->text = "Tutorial Completed!";
  Invoke(kCompletionDelay, [this] { CheckForTutorialCompleted(); });
}

void TutorialManager::CheckForTutorialCompleted() {
  Show(onCompletePanel, true);
  ResetCash();
  PlayerPrefManager::SetIsTutorialPlayed(1);
  engine::Log::Info("Tutorial Completed");
}

void TutorialManager::HideAllArrows() {
  for (auto& step : tutorialSteps) Show(step.arrowPrefab, false);
}

void TutorialManager::SetArrow(int index) {
  HideAllArrows();
  currentIndexForArrow = index + 1;
  if (currentIndexForArrow >= static_cast<int>(tutorialSteps.size())) {
    engine::Log::Info("return so");
    return;
  }
  Show(tutorialSteps[currentIndexForArrow].arrowPrefab, true);
}

void TutorialManager::PlayerInteracted() {
  if (OnPlayerInteracted->listenerCount() > 0) OnPlayerInteracted->Invoke();
}

void TutorialManager::ResetTutorial() {
  for (int i = 0; i < kStepCount; ++i) {
    StepFlag(i) = false;
    StepDone(i) = false;
  }
  currentStepIndex = 0;
  for (auto& step : tutorialSteps) {
    step.stepCompleted = false;
    Show(step.arrowPrefab, false);
  }
  // The first step's arrow, as the scene first showed it.
  if (!tutorialSteps.empty()) Show(tutorialSteps[0].arrowPrefab, true);
  StartStep(0);
}

void TutorialManager::LoadTheScene(const std::string& name) {
  engine::Runtime::Current().LoadScene(name);
}

}  // namespace game
