/*
 * Builds a complete small lot in the constructor and gives tests short calls to push it along. A
 * test calls Start to run the first frame, reports laborers with Arrive or ArriveAndCheck, and may
 * jump ahead in time with SetElapsed. Results are read from the stage objects, the HUD text and
 * the two event counters. The raw pointers refer to objects living in the world's scene, so they
 * are good only as long as the lot is.
 */
#pragma once
// A bare lot for the construction suites: the studio HUD with its popup,
// slider and time label, the player's camera, a building manager and two
// buildings of three stages and five gates each, wired as the studio wires
// them. Arrivals are plain points.
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/AdsManager.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/model/StudioModel.h"
#include "scenes/studio/StudioParts.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

struct ConstructionLot {
  explicit ConstructionLot(bool withAds = false) {
    engine::Scene& scene = world.scene();
    // The scope lasts until the constructor returns, so it also covers the wiring at the end.
    engine::Scene::BuildScope build(scene);
    // Without withAds the pointer stays null, so only tests that asked for ads may use it.
    if (withAds) ads = &scene.CreateObject("Ads").AddComponent<AdsManager>();
    engine::SceneObject& camera = scene.CreateObject("Player Camera");
    camera.transform().SetPosition({0, 20, 20});
    playerCamera = &camera.AddComponent<engine::VirtualCamera>();

    auto& canvas = engine::ui::CreateCanvas(scene, "HUD");
    hud = &canvas.object().AddComponent<StudioHud>();
    hud->vPlayerCam = playerCamera;
    // The HUD needs a current camera from the start, since switching to another one turns the
    // current one off.
    hud->currentCam = playerCamera;
    auto& popup = engine::ui::CreatePanel(canvas.transform(), "Popup", {0, 0, 0, 1});
    hud->progressBarPopup = popup.object();
    hud->progressText = engine::ui::CreateText(popup.transform(), "Caption", "");
    hud->remainingTimeText = engine::ui::CreateText(popup.transform(), "Time", "");
    hud->progressBar = engine::ui::CreateSlider(popup.transform(), "Slider");

    manager = &scene.CreateObject("Building Manager").AddComponent<BuildingManager>();
    manager->exitPosition = scene.CreateObject("Exit").transform();
    for (int b = 0; b < 2; ++b) {
      engine::SceneObject& root = scene.CreateObject("Building " + std::to_string(b));
      // The buildings stand at x 0 and 10. Their viewpoints are children placed 12 up and 12 back,
      // so the second one is at (10, 12, 12).
      root.transform().SetPosition({10.0f * b, 0, 0});
      auto& building = root.AddComponent<Building>();
      for (int s = 0; s < 3; ++s)
        building.stageObjects.emplace_back(
            scene.CreateObject("Stage " + std::to_string(s), &root.transform()));
      for (int g = 0; g < 5; ++g)
        building.gatePosition.emplace_back(
            scene.CreateObject("Gate " + std::to_string(g), &root.transform()).transform());
      building.buildParticle =
          scene.CreateObject("Particle", &root.transform()).AddComponent<engine::ParticleBurst>();
      engine::SceneObject& view = scene.CreateObject("Viewpoint", &root.transform());
      view.transform().SetLocalPosition({0, 12, 12});
      building.vPlayerCamTransform = view.transform();
      // Both buildings add to the same counters, so a count does not tell which building fired.
      // The listeners hold this lot's address, so the lot must not be copied or moved.
      building.OnBuildingStart.AddListener([this] { ++starts; });
      building.OnBuildingComplete.AddListener([this] { ++completions; });
      // The manager's list and the raw pointer list are filled in the same order, so one index
      // means the same building in both, and in SetElapsed too.
      manager->buildings.emplace_back(building);
      buildings.push_back(&building);
    }
    // Eight laborers are three more than one building has gates, enough to split between the two
    // or to send too many to one.
    for (int i = 0; i < 8; ++i)
      laborers.push_back(&scene.CreateObject("Laborer " + std::to_string(i)).transform());
    // The HUD, sounds and ads listen to the lot as in the studio.
    scenes::studio::Studio studio;
    // Only the parts this lot has are filled in; the other fields of Studio keep their defaults.
    studio.scene = &scene;
    studio.model = &StudioModel::Of(scene);
    studio.hud = hud;
    studio.buildingManager = manager;
    studio.buildings = buildings;
    scenes::studio::WireConstruction(studio);
  }

  void Start() { world.Step(); }
  void Arrive(int laborer, int building = 0) {
    buildings[building]->RegisterLaborArrival(*laborers[laborer]);
  }
  // What a laborer does on reaching its gate.
  void ArriveAndCheck(int laborer, int building = 0) {
    // The arrival has to be registered before the question is asked, or the laborer who completes
    // the number would not be counted.
    Arrive(laborer, building);
    if (buildings[building]->AreEnoughLaborsReached()) buildings[building]->StartConstruction();
  }
  // Time worked at a building under construction, set as if it had passed.
  void SetElapsed(int building, float seconds) {
    // State and stage are handed back as they are and only the time is new, so the building must
    // already be under construction for the time to count as work.
    const LotBuilding& s = buildings[building]->State();
    buildings[building]->lot().Restore(building, s.state, s.currentStage, seconds);
  }
  bool Shown(int building, int stage) const { return buildings[building]->stageObjects[stage]->activeSelf(); }
  std::string TimeText() const { return hud->remainingTimeText->text; }

  engine::testing::TestWorld world;
  AdsManager* ads = nullptr;
  engine::VirtualCamera* playerCamera = nullptr;
  StudioHud* hud = nullptr;
  BuildingManager* manager = nullptr;
  std::vector<Building*> buildings;
  std::vector<engine::Transform*> laborers;
  int starts = 0, completions = 0;
};

}  // namespace game::testing
