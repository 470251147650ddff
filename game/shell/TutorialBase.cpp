/*
 * Runs a tutorial as a row of steps, each finished by a flag that the derived class supplies.
 * OnStart shows the current step, and OnUpdate polls its flag; once that is set, the arrow moves
 * on, the step is marked done and the index advances. After the last step a delayed call shows the
 * completion panel, resets the cash and stores the completion.
 */
#include "game/shell/TutorialBase.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/shell/CashLedger.h"
#include "game/shell/TouchPlayer.h"

namespace game {

namespace {

constexpr Money kStartingCash = Money::WholeDollars(500);
constexpr float kCompletionDelay = 3.0f;

}  // namespace

void TutorialBase::Show(const engine::Ref<engine::SceneObject>& o, bool show) {
  if (o) o->SetActive(show);
}

void TutorialBase::ResetCash() {
  CashLedger::Set(kStartingCash, CashReason::TutorialReset);
}

void TutorialBase::WatchForTouches() {
  // Zero means no watch is held, so repeated calls keep a single one.
  if (touchWatch_ == 0) touchWatch_ = TouchPlayer::Watch();
}

void TutorialBase::OnDestroy() {
  TouchPlayer::Unwatch(touchWatch_);
  touchWatch_ = 0;
}

void TutorialBase::OnStart() {
  // The starting cash is granted once, when the tutorial first starts: a
  // later visit, to a world kept as it was, goes on with the cash the player has.
  if (engine::Store().GetInt(StartedKey(), 0) == 0) {
    ResetCash();
    engine::Store().SetInt(StartedKey(), 1);
  }
  shownTouchTexts_ = TouchPlayer::isTouchPlayer;
  StartStep(currentStepIndex);
}

void TutorialBase::OnUpdate() {
  if (shownTouchTexts_ != TouchPlayer::isTouchPlayer.get()) {
    shownTouchTexts_ = TouchPlayer::isTouchPlayer;
    // The first touch can come in the middle of a step, so its text is shown again in the touch
    // wording. This also runs OnStepShown again for the same step.
    if (!isCompleted()) StartStep(currentStepIndex);
  }
  CheckTutorialSteps();
}

void TutorialBase::CheckTutorialSteps() {
  // Only the current step's flag is read. One raised early waits for its turn, and steps finish at
  // most one per call.
  const int i = currentStepIndex;
  if (i >= static_cast<int>(tutorialSteps.size()) || i >= StepCount()) return;
  if (StepDone(i) || !FlagOf(i).get()) return;
  // SetArrow takes the index of the finished step and points at the one after it.
  SetArrow(i);
  StepDone(i) = true;
  OnObjectInteracted();
}

const std::string& TutorialBase::TextOf(const TutorialStep& step) const {
  return TouchPlayer::isTouchPlayer && !step.touchObjectiveText.empty() ? step.touchObjectiveText
                                                                        : step.objectiveText;
}

void TutorialBase::StartStep(int index) {
  if (index < 0 || index >= static_cast<int>(tutorialSteps.size())) return;
  OnStepShown();
  if (objectiveTextUI) objectiveTextUI->text = TextOf(tutorialSteps[index]);
  if (progressTextUI)
    progressTextUI->text =
        "TUTORIAL  " + std::to_string(index + 1) + " / " + std::to_string(tutorialSteps.size());
}

void TutorialBase::OnObjectInteracted() {
  if (isCompleted()) return;
  // The step is marked before the index moves; afterwards the index may lie past the end.
  tutorialSteps[currentStepIndex].stepCompleted = true;
  ++currentStepIndex;
  if (!isCompleted()) {
    StartStep(currentStepIndex);
    return;
  }
  OnLastStepDone();
  if (objectiveTextUI) objectiveTextUI->text = "Tutorial Completed!";
  Invoke(kCompletionDelay, [this] { CheckForTutorialCompleted(); });
}

void TutorialBase::HideAllArrows() {
  for (auto& step : tutorialSteps) ShowArrows(step, false);
}

void TutorialBase::ShowArrows(const TutorialStep& step, bool show) {
  Show(step.arrowPrefab, show);
  for (const auto& arrow : step.moreArrows) Show(arrow, show);
}

void TutorialBase::SetArrow(int index) {
  HideAllArrows();
  // With five steps, finishing index 2 lights the arrows of index 3; finishing index 4 gives 5,
  // past the end, and all arrows stay hidden.
  currentIndexForArrow = index + 1;
  if (currentIndexForArrow >= static_cast<int>(tutorialSteps.size())) {
    engine::Log::Info("return so");
    return;
  }
  ShowArrows(tutorialSteps[currentIndexForArrow], true);
}

void TutorialBase::ShowStepArrow(int index) {
  HideAllArrows();
  if (index >= 0 && index < static_cast<int>(tutorialSteps.size())) ShowArrows(tutorialSteps[index], true);
}

void TutorialBase::CheckForTutorialCompleted() {
  Show(onCompletePanel, true);
  OnCompletePanelShown();
  // The cash returns to the starting 500 dollars, whatever was earned or spent during the
  // tutorial.
  ResetCash();
  StoreCompletion();
  engine::Log::Info("Tutorial Completed");
}

void TutorialBase::PlayerInteracted() {
  InteractionCallback& callback = Interactions();
  if (callback.listenerCount() > 0) callback.Invoke();
}

void TutorialBase::ResetTutorial() {
  for (int i = 0; i < StepCount(); ++i) {
    // Flags are cleared along with the done marks; a flag left set would finish its step again at
    // once.
    FlagOf(i) = false;
    StepDone(i) = false;
  }
  currentStepIndex = 0;
  for (auto& step : tutorialSteps) step.stepCompleted = false;
  // The first step's arrow, as the scene first showed it.
  ShowStepArrow(0);
  StartStep(0);
}

void TutorialBase::LoadTheScene(const std::string& name) {
  engine::Runtime::Current().LoadScene(name);
}

}  // namespace game
