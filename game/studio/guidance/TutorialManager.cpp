#include "game/studio/guidance/TutorialManager.h"

#include "game/shell/PlayerPrefManager.h"
#include "game/studio/construction/StudioHud.h"

namespace game {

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
  // Each visit to the tutorial scene starts from its first step; what the
  // kept lot has done already is raised again once it is back.
  for (int i = 0; i < kStepCount; ++i) StepFlag(i) = false;
  WatchForTouches();
}

void TutorialManager::OnCompletePanelShown() {
  if (StudioHud::Instance && StudioHud::Instance->hirePanel) StudioHud::Instance->hirePanel->SetActive(false);
}

void TutorialManager::StoreCompletion() {
  PlayerPrefManager::SetIsTutorialPlayed(1);
}

}  // namespace game
