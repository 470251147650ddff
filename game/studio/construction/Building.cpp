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
#include "game/studio/construction/CameraController.h"
#include "game/studio/construction/Labor.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/guidance/TutorialManager.h"

namespace game {

float Building::EffectiveBuildTime(int totalBuildTime, int laborCount) {
  const float total = static_cast<float>(totalBuildTime);
  if (laborCount <= 1) return total;
  if (laborCount <= 5) return total / (1.0f + 0.1f * static_cast<float>(laborCount - 1));
  return total / 1.4f;
}

void Building::OnStart() {
  hudHandler = StudioHud::Instance;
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
  // The gate index is not sent back to the first gate: laborers already
  // stand at the gates below it, and one sent to a taken gate never gets there.
  OnBuildingStart.Invoke();
  if (buildingManager) buildingManager->currentBuilding = this;
  CheckForLaborStartBuilding();
  StopBuilding();
  countdown_ = StartRoutine(Countdown(static_cast<float>(totalBuildTime)));
  // An arrival does not undo a look the player has just taken around the lot.
  if (!cameraController) cameraController = scene().FindObjectOfType<CameraController>(true);
  const bool playerLooking = cameraController && cameraController->MovedByPlayerWithin(kPlayerLookSeconds);
  if (StudioHud::Instance && vPlayerCamTransform && !playerLooking)
    StudioHud::Instance->SetMainCameraTransform(vPlayerCamTransform->position(),
                                                vPlayerCamTransform->rotation(), 1.0f);
}

void Building::RegisterLaborArrival(engine::Transform& labor) {
  laborAtBuilding.emplace_back(labor);
  if (laborAtBuilding.size() == 1) StartConstruction();
}

bool Building::AreEnoughLaborsReached() const {
  return static_cast<int>(laborAtBuilding.size()) >= RequiredLaborCount;
}

void Building::IncreaseLaborCount() {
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

float Building::RemainingTime() const {
  const float T = EffectiveBuildTime(totalBuildTime, static_cast<int>(laborAtBuilding.size()));
  return std::max(0.0f, T - elapsedTime);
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
  const float T = EffectiveBuildTime(totalBuildTime, static_cast<int>(laborAtBuilding.size()));
  elapsedTime += engine::Time::deltaTime();
  UpdateRemainingTimeUI(RemainingTime());
  const float p = std::clamp(elapsedTime / T, 0.0f, 1.0f);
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
      currentStage = stages - 1;
      CompleteStage(stages - 1);
      break;
    }
    t -= engine::Time::deltaTime();
    // The label tells the time the laborers still need, the same as the bar,
    // not this countdown's own, which restarts and ignores their number.
    UpdateRemainingTimeUI(RemainingTime());
    co_await engine::NextFrame{};
  }
  CompleteConstruction();
}

void Building::CompleteStage(int index) {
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
  isConstructing = false;
  StopBuilding();
  if (hudHandler) hudHandler->ShowProgressBar(false, "");
  for (auto& point : laborAtBuilding) {
    Building* next = buildingManager ? buildingManager->GetNextBuilding(buildingIndex) : nullptr;
    Labor* labor = point ? point->object().GetComponent<Labor>() : nullptr;
    if (!labor) continue;
    labor->SetTargetBuilding(next);
    if (next)
      labor->MoveToBuilding(*next);
    else
      labor->MoveToLeavePosition();
  }
  if (StudioHud::Instance) StudioHud::Instance->DefaultCameraTransform();
  laborAtBuilding.clear();
  CheckForBuildingCompleted();
  OnBuildingComplete.Invoke();
}

}  // namespace game
