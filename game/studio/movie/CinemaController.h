#pragma once
// The movie shoot's screens: the pulsing button that opens the recorder, the
// recorder panel with the cast's animation buttons, record and stop, the
// recordings list and the player; closing the player after watching starts
// the next production cycle with new writers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class Building;
class CameraRecorder;
class StudioHud;
class MyVideoPlayer;
class ObjectiveManager;
class TutorialManager;
class VideoListManager;
class VideoPlayerController;

class CinemaController : public engine::Component, public engine::SingleInstance<CinemaController> {
 public:
  engine::Ref<engine::SceneObject> animationPanel;
  engine::Ref<engine::SceneObject> recordPanel;
  engine::Ref<engine::SceneObject> customizationPanel;
  engine::Ref<engine::SceneObject> videoPlayerPanel;
  // Its object is the list panel.
  engine::Ref<VideoListManager> videoListManager;
  engine::Ref<VideoPlayerController> videoPlayerController;
  engine::Ref<MyVideoPlayer> myVideoPlayer;
  engine::Ref<CameraRecorder> _cameraRecorder;
  engine::Ref<engine::SceneObject> openRecordButton;
  engine::Ref<engine::SceneObject> videoListButton;
  engine::Ref<engine::SceneObject> exitRecordPanelButton;
  engine::Ref<engine::SceneObject> recordButton;
  engine::Ref<ObjectiveManager> _objectiveManager;
  engine::Ref<TutorialManager> _tutorialManager;
  engine::Ref<StudioHud> _hudHandler;
  // Where the cast actor performs on the sound stage, facing the movie camera;
  // the actor steps onto it when the recorder opens.
  engine::Ref<engine::SceneObject> castSpot;
  // The building the movie is shot in: until it stands the open-record button
  // says so and cannot be pressed. None: the shoot needs no building.
  engine::Ref<Building> soundStage;
  engine::Ref<engine::ui::Text> openRecordLabel;
  static constexpr const char* kOpenRecordText = "Shoot the movie";
  static constexpr const char* kWaitForStageText = "Sound stage not built yet";

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnUpdate() override;

  void ShowOpenRecordButton(bool isActive);
  void ShowRecorderPanel(bool isActive);
  void ShowCustomizationPanel(bool isActive);
  void ShowRecorderCamera(bool isActive);
  void OnRecordButtonPressed();
  void OnStopRecordButtonPressed();
  void OnPlayVideoButtonPressed(const std::string& filePath);
  void ShowVideoListPanel(bool isActive);
  void ShowVideoPlayerPanel(bool isActive);
  // A take that could not be saved: Back comes again, so the player is not
  // held in a recorder whose Record button the list has put away.
  void OnRecordingLost();
  // "My movies" on the studio's HUD: the list, from the lot or while the
  // open-record button waits; closing it goes back to where it was opened.
  void ShowMoviesFromHud();
  // Nothing of the shoot (recorder, list, player) is up.
  bool CanShowMoviesFromHud() const;

 private:
  void FindRecorder();
  void PlaceCastOnSet();
  void ShowObjectivePanel(bool show);
  bool IsStageReady() const;
  enum class ListFrom { Shoot, Lot, OpenButton };
  ListFrom listFrom_ = ListFrom::Shoot;
  bool quietDisable_ = false;
  void RefreshOpenRecordButton();
};

}  // namespace game
