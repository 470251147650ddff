#pragma once
// What the movie suites share: a shoot without the lot (the movie camera,
// the recorder, the objective line, the cinema screens' flags), movies of a
// given length made with the media facility, and waiting on its workers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/media/RecorderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/services/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/model/StudioModel.h"
#include "game/studio/movie/CameraRecorder.h"
#include "game/studio/movie/CinemaController.h"
#include "scenes/studio/CrewWiring.h"
#include "tests/engine/media/MediaTestKit.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

namespace fs = std::filesystem;

inline fs::path Recordings() {
  return CameraRecorder::RecordingsFolder();
}

// A small valid movie of `seconds` at `fps` in the recordings folder.
inline void MakeMovie(const std::string& name, double seconds, int fps = 30) {
  engine::RecorderSettings settings;
  settings.width = 64;
  settings.height = 36;
  settings.frameRate = fps;
  fs::create_directories(Recordings());
  ASSERT_TRUE(
      engine::testing::WriteMovie((Recordings() / name).string(), static_cast<int>(seconds * fps), settings))
      << name;
}

inline void MakeBrokenFile(const std::string& name) {
  fs::create_directories(Recordings());
  std::ofstream out(Recordings() / name, std::ios::binary);
  for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) % 251));
}

// The studio's sound stage put up at once (its timer skipped by an ad's
// reward), for tests that open the shoot without building the lot first.
inline bool FinishSoundStage(engine::testing::TestWorld& world) {
  auto* lot = world.scene().FindObjectOfType<BuildingManager>();
  if (!lot || lot->buildings.empty() || !lot->buildings.back()) return false;
  Building& stage = *lot->buildings.back();
  stage.StartConstruction();
  stage.WatchAdForSkip();
  return engine::testing::WaitFor(world, [&] { return stage.isBuildingBuilt(); });
}

struct Shoot {
  engine::testing::TestWorld world;
  CameraRecorder* recorder = nullptr;
  ObjectiveManager* objectives = nullptr;
  CinemaController* cinema = nullptr;
  engine::SceneObject* listButton = nullptr;
  engine::SceneObject* backButton = nullptr;
  engine::ui::Text* message = nullptr;
  engine::ui::Slider* slider = nullptr;

  Shoot() {
    // The null renderer: the movie camera's pictures are its clear colour.
    world.runtime().Get<engine::RenderSystem>();
    engine::Scene& scene = world.scene();
    engine::Scene::BuildScope build(scene);
    objectives = &scene.CreateObject("Objectives").AddComponent<ObjectiveManager>();
    auto& canvas = engine::ui::CreateCanvas(scene, "HUD");
    message = &engine::ui::CreateText(canvas.transform(), "Message", "");
    engine::SceneObject& lens = scene.CreateObject("Movie Recorder Camera");
    auto& camera = lens.AddComponent<engine::Camera>();
    camera.targetTexture = engine::RenderTarget::Create(640, 360);
    engine::SceneObject& holder = scene.CreateObject("Camera Recorder");
    recorder = &holder.AddComponent<CameraRecorder>();
    recorder->targetCamera = camera;
    recorder->messageText = *message;
    slider = &engine::ui::CreateSlider(canvas.transform(), "Recording Time");
    recorder->recordingSlider = *slider;
    engine::SceneObject& root = scene.CreateObject("Cinema");
    cinema = &root.AddComponent<CinemaController>();
    listButton = &scene.CreateObject("List Button");
    listButton->SetActive(false);
    cinema->videoListButton = *listButton;
    backButton = &scene.CreateObject("Back");
    cinema->exitRecordPanelButton = *backButton;
    scenes::studio::WireShoot(StudioModel::Of(scene).crew, cinema, nullptr);
  }

  // Until every save in flight has arrived.
  bool WaitForSaves(double seconds = 30) {
    return engine::testing::WaitFor(
        world, [&] { return !recorder->isRecording && recorder->savesInFlight() == 0; }, seconds);
  }
  bool Record(float duration) {
    recorder->recordingDuration = duration;
    recorder->StartRecording();
    return WaitForSaves();
  }
};

}  // namespace game::testing
