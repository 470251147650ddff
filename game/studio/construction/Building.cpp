/*
 * Raises a building in stages while a countdown runs beside it. The first laborer to arrive starts
 * construction; from then on OnUpdate turns elapsed time and the number of laborers into progress,
 * shows stages and fills the bar. The Countdown routine runs for the plain build time and ends
 * early when the skip flag is set. Whichever finishes first calls CompleteConstruction, which
 * stops the other, sends the laborers on and raises the completion event.
 */
#include "game/studio/construction/Building.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/HudHandler.h"
#include "game/studio/construction/Labor.h"
#include "game/studio/guidance/TutorialManager.h"

namespace game {

// Each laborer after the first adds a tenth to the speed, up to the fifth: a 30-second build takes
// 25 seconds with three (30 / 1.2) and about 21.4 with five or more (30 / 1.4).
float Building::EffectiveBuildTime(int totalBuildTime, int laborCount) {
  const float total = static_cast<float>(totalBuildTime);
  if (laborCount <= 1) return total;
  if (laborCount <= 5) return total / (1.0f + 0.1f * static_cast<float>(laborCount - 1));
  return total / 1.4f;
}

void Building::OnStart() {
  hudHandler = HudHandler::Instance;
  if (hudHandler) {
    hudHandler->ShowProgressBar(false, "");
    hudHandler->UpdateProgressBar(0.0f);
  }
  for (auto& stage : stageObjects)
    if (stage) stage->SetActive(false);
  buildingManager = scene().FindObjectOfType<BuildingManager>(true);
  if (buildingManager) buildingIndex = buildingManager->IndexOf(*this);
  if (hudHandler) remainingTimeText = hudHandler->remainingTimeText;
}

void Building::StartConstruction() {
  if (hudHandler) hudHandler->ShowProgressBar(true, "Building");
  isConstructing = true;
  totalLaborAtBuilding = 0;
  OnBuildingStart.Invoke();
  if (buildingManager) buildingManager->currentBuilding = this;
  CheckForLaborStartBuilding();
  // Ending a running countdown first keeps a second start from leaving two of them on the same
  // building.
  StopBuilding();
  countdown_ = StartRoutine(Countdown(static_cast<float>(totalBuildTime)));
  if (HudHandler::Instance && vPlayerCamTransform)
    HudHandler::Instance->SetMainCameraTransform(vPlayerCamTransform->position(),
                                                 vPlayerCamTransform->rotation(), 1.0f);
}

void Building::RegisterLaborArrival(engine::Transform& labor) {
  laborAtBuilding.emplace_back(labor);
  // Only the arrival that makes the list one long starts the work; later ones just shorten the
  // build time that OnUpdate computes.
  if (laborAtBuilding.size() == 1) StartConstruction();
}

bool Building::AreEnoughLaborsReached() const {
  return static_cast<int>(laborAtBuilding.size()) >= RequiredLaborCount;
}

void Building::IncreaseLaborCount() {
  // The count stops at the last gate index, so 4 gates cap it at 3. Casting before subtracting
  // lets an empty list give -1, which becomes 0, instead of a huge unsigned number.
  const int last = std::max(0, static_cast<int>(gatePosition.size()) - 1);
  totalLaborAtBuilding = std::min(totalLaborAtBuilding + 1, last);
}

void Building::StopBuilding() {
  if (countdown_.valid()) StopRoutine(countdown_);
  countdown_ = {};
}

void Building::SkipTimer() {
  if (!AdsManager::Instance) return;
  AdsManager::Instance->ShowRewardedAd(RewardType::SkipTimer, 0);
  engine::Log::Info("Skip Timer");
}

void Building::WatchAdForSkip() {
  isTimerSkipped = true;
}

void Building::UpdateRemainingTimeUI(float seconds) {
  if (remainingTimeText) remainingTimeText->text = engine::ui::FormatF2(seconds);
}

void Building::CheckForLaborStartBuilding() {
  if (TutorialManager::Instance) TutorialManager::isMoveAround = true;
}

void Building::CheckForBuildingCompleted() {
  if (TutorialManager::Instance) TutorialManager::isBuildingBuilt = true;
}

void Building::OnUpdate() {
  if (!isConstructing) return;
  // Worked out afresh each frame, so arrivals midway raise the progress at once: 10 seconds is a
  // third of a 30-second build, but 0.4 once three laborers cut it to 25.
  const float T = EffectiveBuildTime(totalBuildTime, static_cast<int>(laborAtBuilding.size()));
  elapsedTime += engine::Time::deltaTime();
  if (remainingTimeText) {
    const float remaining = T - elapsedTime;
    const int minutes = static_cast<int>(remaining / 60.0f) % 60;
    const int seconds = static_cast<int>(std::fmod(remaining, 60.0f));
    remainingTimeText->text = engine::ui::FormatMinutesSeconds(minutes, seconds);
  }
  const float p = std::clamp(elapsedTime / T, 0.0f, 1.0f);
  // With 3 stages and a build time of 30 seconds, this steps up at 10, 20 and 30 seconds, and the
  // last step completes the building.
  const int reached = static_cast<int>(std::floor(p * static_cast<float>(stages)));
  if (currentStage < reached) {
    // One stage shown per frame, even when the progress jumps further.
    CompleteStage(currentStage);
    currentStage = reached;
    if (reached >= stages) CompleteConstruction();
  }
  if (hudHandler) hudHandler->UpdateProgressBar(p);
}

engine::Routine Building::Countdown(float duration) {
  float t = duration;
  while (t > 0) {
    if (isTimerSkipped) {
      // A skip goes straight to the last stage, so the finished look is up before
      // CompleteConstruction runs below.
      currentStage = stages - 1;
      CompleteStage(stages - 1);
      break;
    }
    t -= engine::Time::deltaTime();
    UpdateRemainingTimeUI(t);
    co_await engine::NextFrame{};
  }
  CompleteConstruction();
}

void Building::CompleteStage(int index) {
  // An index without a stage entry is ignored entirely, with no sound or particles.
  if (index < 0 || index >= static_cast<int>(stageObjects.size())) return;
  if (AudioManager::Instance) AudioManager::Instance->PlayPongSound();
  if (buildParticle) buildParticle->Play();
  // Progress or a skip can jump over stages; no earlier stage may stay up beside this one.
  for (int i = 0; i < index; ++i)
    if (stageObjects[i]) stageObjects[i]->SetActive(false);
  if (engine::SceneObject* stage = stageObjects[index].get()) {
    stage->SetActive(true);
    engine::Tweens::ShakeScale(stage->transform(), 0.2f, 0.2f, 10, 90.0f, true);
  }
}

void Building::CompleteConstruction() {
  if (AudioManager::Instance) AudioManager::Instance->StopLoopingSFX();
  isBuildingBuilt = true;
  // Clearing this makes OnUpdate return early, and StopBuilding ends the countdown, so neither
  // completes the building a second time.
  isConstructing = false;
  StopBuilding();
  if (hudHandler) hudHandler->ShowProgressBar(false, "");
  for (auto& point : laborAtBuilding) {
    // The call also makes the next building the current one. The index is the same for each
    // laborer, so they all head for the same place; null after the last building sends them off
    // the lot.
    Building* next = buildingManager ? buildingManager->GetNextBuilding(buildingIndex) : nullptr;
    Labor* labor = point ? point->object().GetComponent<Labor>() : nullptr;
    if (!labor) continue;
    labor->SetTargetBuilding(next);
    if (next)
      labor->MoveToBuilding(*next);
    else
      labor->MoveToLeavePosition();
  }
  if (HudHandler::Instance) HudHandler::Instance->DefaultCameraTransform();
  laborAtBuilding.clear();
  CheckForBuildingCompleted();
  // Raised last, so listeners find the building marked as built and its laborer list already
  // empty.
  OnBuildingComplete.Invoke();
}

}  // namespace game
