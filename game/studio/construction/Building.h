#pragma once
// One building of the lot, put up in stages by the laborers standing at it.
// Its state and rules are the lot's (StudioModel::Of(scene).lot); this
// component is its place in the scene: the settings, gates, stage objects and
// effects, and the per-frame step and countdown that drive the rules.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformRef.h"
#include "game/studio/model/Lot.h"

namespace engine {
class ParticleBurst;
class VirtualCamera;
}  // namespace engine

namespace game {

class BuildingManager;

class Building : public engine::Component {
 public:
  // The scene's settings, handed to the lot when the building takes its place there.
  int totalBuildTime = 30;
  int stages = 3;
  int RequiredLaborCount = 3;
  // Played at every stage.
  engine::Ref<engine::ParticleBurst> buildParticle;
  engine::TransformRef vPlayerCamTransform;
  engine::Ref<engine::VirtualCamera> customizationvCamTransform;
  std::vector<engine::TransformRef> gatePosition;
  std::vector<engine::Ref<engine::SceneObject>> stageObjects;
  engine::Event<> OnBuildingStart, OnBuildingComplete;
  engine::Ref<BuildingManager> buildingManager;
  int buildingIndex = -1;
  // Arrivals fly the camera to the building only when the player has not
  // moved it for this long.
  static constexpr float kPlayerLookSeconds = 4.0f;

  void OnStart() override;
  void OnUpdate() override;

  void StartConstruction();
  void RegisterLaborArrival(engine::Transform& labor);
  bool AreEnoughLaborsReached();
  void IncreaseLaborCount();
  void StopBuilding();
  void SkipTimer();
  void WatchAdForSkip();

  // What the lot holds of it.
  const LotBuilding& State();
  bool isBuildingBuilt() { return State().built(); }
  bool isConstructing() { return State().constructing(); }
  int currentStage() { return State().currentStage; }
  float elapsedTime() { return State().elapsed; }
  int totalLaborAtBuilding() { return State().nextGate; }
  // Laborers at work here, in arrival order.
  const std::vector<int>& laborAtBuilding() { return State().laborers; }
  // Its index in the lot (and in the building manager's list).
  int Index();
  Lot& lot();

  // The build time with n laborers at the building.
  static float EffectiveBuildTime(int totalBuildTime, int laborCount) {
    return Lot::EffectiveBuildTime(totalBuildTime, laborCount);
  }
  // Seconds of that time still to go, what the time label shows.
  float RemainingTime();
  bool isCountdownRunning() const { return countdown_.IsRunning(); }
  // Shows the stage object of the stage reached, and no other (a kept lot coming back).
  void ShowReachedStage();

 private:
  friend class BuildingManager;
  BuildingPlan Plan() const;
  engine::Routine Countdown();
  void CompleteStage(int index);
  void SendLaborersOn(const BuildingCompleted& done);

  engine::RoutineHandle countdown_;
  Lot* lot_ = nullptr;
};

}  // namespace game
