#include "game/studio/construction/Building.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Tween.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/Labor.h"
#include "game/studio/model/StudioModel.h"

namespace game {

Lot& Building::lot() {
  if (!lot_) lot_ = &StudioModel::Of(scene()).lot;
  return *lot_;
}

BuildingPlan Building::Plan() const {
  return {totalBuildTime, stages, RequiredLaborCount, static_cast<int>(gatePosition.size())};
}

int Building::Index() {
  if (buildingIndex >= 0) return buildingIndex;
  if (!buildingManager) buildingManager = scene().FindObjectOfType<BuildingManager>(true);
  if (buildingManager) buildingManager->PlaceInLot();
  // Not on the manager's list: a building of its own at the end.
  if (buildingIndex < 0) buildingIndex = lot().AddBuilding(Plan());
  return buildingIndex;
}

const LotBuilding& Building::State() {
  return lot().building(Index());
}

void Building::OnStart() {
  for (auto& stage : stageObjects)
    if (stage) stage->SetActive(false);
  Index();
  // After the scene's wiring, so that the HUD and sound hear of a start or a
  // completion before the building's own listeners act on it.
  Lot& l = lot();
  l.constructionStarted.Listen(*this, [this](const ConstructionStarted& e) {
    if (e.building != Index()) return;
    OnBuildingStart.Invoke();
    // A start again stops the countdown of the earlier one; the new one's first step runs at once.
    StopBuilding();
    countdown_ = StartRoutine(Countdown());
  });
  l.stageReached.Listen(*this, [this](const StageReached& e) {
    if (e.building == Index()) CompleteStage(e.stage);
  });
  l.buildingCompleted.Listen(*this, [this](const BuildingCompleted& e) {
    if (e.building != Index()) return;
    StopBuilding();
    SendLaborersOn(e);
    OnBuildingComplete.Invoke();
  });
}

void Building::StartConstruction() {
  lot().StartConstruction(Index());
}

void Building::RegisterLaborArrival(engine::Transform& labor) {
  Labor* worker = labor.object().GetComponent<Labor>();
  lot().RegisterLaborArrival(Index(), worker ? worker->Id() : lot().AddLaborer());
}

bool Building::AreEnoughLaborsReached() {
  return lot().AreEnoughLaborsReached(Index());
}

void Building::IncreaseLaborCount() {
  lot().IncreaseLaborCount(Index());
}

void Building::StopBuilding() {
  if (countdown_.valid()) StopRoutine(countdown_);
  countdown_ = {};
}

void Building::SkipTimer() {
  lot().AskSkip(Index());
}

void Building::WatchAdForSkip() {
  lot().SkipTimer(Index());
}

float Building::RemainingTime() {
  return lot().RemainingTime(Index());
}

void Building::OnUpdate() {
  lot().Advance(Index(), engine::Time::deltaTime());
}

engine::Routine Building::Countdown() {
  // Steps once at once, then after each frame's per-frame steps.
  while (lot().StepCountdown(Index(), engine::Time::deltaTime())) co_await engine::NextFrame{};
}

void Building::CompleteStage(int index) {
  if (index < 0 || index >= static_cast<int>(stageObjects.size())) return;
  if (buildParticle) buildParticle->Play();
  // Progress or a skip can jump over stages; no earlier stage may stay up beside this one.
  for (int i = 0; i < index; ++i)
    if (stageObjects[i]) stageObjects[i]->SetActive(false);
  if (engine::SceneObject* stage = stageObjects[index].get()) {
    stage->SetActive(true);
    engine::Tweens::ShakeScale(stage->transform(), 0.2f, 0.2f, 10, 90.0f, true);
  }
}

void Building::ShowReachedStage() {
  const LotBuilding& s = State();
  const int shown = s.built() ? static_cast<int>(stageObjects.size()) - 1 : s.currentStage - 1;
  for (int i = 0; i < static_cast<int>(stageObjects.size()); ++i)
    if (stageObjects[i]) stageObjects[i]->SetActive(i == shown);
}

void Building::SendLaborersOn(const BuildingCompleted& done) {
  Building* next = buildingManager ? buildingManager->At(done.next) : nullptr;
  for (int id : done.laborers) {
    Labor* labor = Labor::Find(scene(), id);
    if (!labor) continue;
    labor->SetTargetBuilding(next);
    // The lot has already given each its gate there, or sent it off.
    if (next)
      labor->WalkToGate();
    else
      labor->MoveToLeavePosition();
  }
}

}  // namespace game
