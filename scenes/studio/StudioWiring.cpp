// Where the lot's rules meet the screen and the speakers: the HUD's popup,
// slider, time label and camera flights, the construction sounds, the
// tutorial's flags and the skip-timer ad all listen to the studio's model here.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/CameraController.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/guidance/TutorialManager.h"
#include "game/studio/model/StudioModel.h"
#include "scenes/studio/StudioParts.h"

namespace scenes::studio {

void WireConstruction(Studio& studio) {
  if (!studio.model || !studio.hud) return;
  game::Lot& lot = studio.model->lot;
  game::StudioHud& hud = *studio.hud;
  engine::Scene& scene = *studio.scene;
  const std::vector<game::Building*> buildings = studio.buildings;
  auto building = [buildings](int index) -> game::Building* {
    return index >= 0 && index < static_cast<int>(buildings.size()) ? buildings[index] : nullptr;
  };
  game::CameraController* given = studio.cameraController;

  hud.ShowProgressBar(false, "");
  hud.UpdateProgressBar(0.0f);

  lot.constructionStarted.Listen(hud, [&hud, &scene, building, given](const game::ConstructionStarted& e) {
    hud.ShowProgressBar(true, "Building");
    if (game::TutorialManager::Instance) game::TutorialManager::isMoveAround = true;
    // An arrival does not undo a look the player has just taken around the lot.
    game::CameraController* camera = given ? given : scene.FindObjectOfType<game::CameraController>(true);
    const bool playerLooking = camera && camera->MovedByPlayerWithin(game::Building::kPlayerLookSeconds);
    game::Building* b = building(e.building);
    if (b && b->vPlayerCamTransform && !playerLooking)
      hud.SetMainCameraTransform(b->vPlayerCamTransform->position(), b->vPlayerCamTransform->rotation(),
                                 1.0f);
  });
  lot.constructionProgressed.Listen(hud, [&hud](const game::ConstructionProgressed& e) {
    hud.UpdateProgressBar(e.progress);
    if (hud.remainingTimeText) hud.remainingTimeText->text = engine::ui::FormatF2(e.secondsLeft);
  });
  lot.stageReached.Listen(hud, [building](const game::StageReached& e) {
    // A stage with no object to show goes by without a sound too.
    game::Building* b = building(e.building);
    if (b && e.stage >= 0 && e.stage < static_cast<int>(b->stageObjects.size()) &&
        game::AudioManager::Instance)
      game::AudioManager::Instance->PlayPongSound();
  });
  lot.laborerArrived.Listen(hud, [](const game::LaborerArrived&) {
    if (game::AudioManager::Instance)
      game::AudioManager::Instance->PlayLoopingSFX(game::AudioManager::Instance->HammerSound());
  });
  lot.buildingCompleted.Listen(hud, [&hud](const game::BuildingCompleted&) {
    if (game::AudioManager::Instance) game::AudioManager::Instance->StopLoopingSFX();
    hud.ShowProgressBar(false, "");
    hud.DefaultCameraTransform();
    if (game::TutorialManager::Instance) game::TutorialManager::isBuildingBuilt = true;
  });

  lot.skipTimerAsked.Listen(hud, [](const game::SkipTimerAsked&) {
    if (!game::AdsManager::Instance) return;
    game::AdsManager::Instance->ShowRewardedAd(game::RewardType::SkipTimer, 0);
    engine::Log::Info("Skip Timer");
  });
  // A watched skip-timer ad ends the countdown of whichever building is current.
  game::AdsManager::ListenForSkipTimer(hud, [&lot] { lot.GrantSkip(); });
}

}  // namespace scenes::studio
