#pragma once
// One building of the lot, put up in stages by the laborers standing at it:
// progress grows faster with more of them (up to five), stage objects appear
// one after the other, and on completion the laborers walk on to the next
// building. A countdown runs beside it that a rewarded ad can cut short.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformRef.h"

namespace engine {
class ParticleBurst;
class VirtualCamera;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class BuildingManager;
class CameraController;
class StudioHud;

class Building : public engine::Component {
 public:
  engine::Ref<StudioHud> hudHandler;
  int totalBuildTime = 30;
  int stages = 3;
  int currentStage = 0;
  int RequiredLaborCount = 3;
  // Played at every stage.
  engine::Ref<engine::ParticleBurst> buildParticle;
  engine::TransformRef vPlayerCamTransform;
  engine::Ref<engine::VirtualCamera> customizationvCamTransform;
  std::vector<engine::TransformRef> gatePosition;
  std::vector<engine::Ref<engine::SceneObject>> stageObjects;
  // Arrived laborers, in arrival order; their number speeds the work up.
  std::vector<engine::TransformRef> laborAtBuilding;
  int totalLaborAtBuilding = 0;
  engine::Event<> OnBuildingStart, OnBuildingComplete;
  engine::Ref<BuildingManager> buildingManager;
  int buildingIndex = 0;
  engine::Ref<engine::ui::Text> remainingTimeText;
  bool isBuildingBuilt = false;
  bool isConstructing = false;
  float elapsedTime = 0.0f;
  bool isTimerSkipped = false;
  // Arrivals fly the camera to the building only when the player has not
  // moved it for this long.
  static constexpr float kPlayerLookSeconds = 4.0f;
  engine::Ref<CameraController> cameraController;

  void OnStart() override;
  void OnUpdate() override;

  void StartConstruction();
  void RegisterLaborArrival(engine::Transform& labor);
  bool AreEnoughLaborsReached() const;
  void IncreaseLaborCount();
  void StopBuilding();
  void SkipTimer();
  void WatchAdForSkip();
  void UpdateRemainingTimeUI(float seconds);
  void CheckForLaborStartBuilding();
  void CheckForBuildingCompleted();

  // The build time with n laborers at the building.
  static float EffectiveBuildTime(int totalBuildTime, int laborCount);
  // Seconds of that time still to go, what the time label shows.
  float RemainingTime() const;
  bool isCountdownRunning() const { return countdown_.IsRunning(); }

 private:
  engine::Routine Countdown(float duration);
  void CompleteStage(int index);
  void CompleteConstruction();

  engine::RoutineHandle countdown_;
};

}  // namespace game
