#pragma once
// The studio's HUD and camera switchboard: the construction progress popup,
// the skip-timer control, the pause menu, the hire panel root, and which of
// the studio's virtual cameras is live. It also flies the player's camera to
// a building's viewpoint and back.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class VirtualCamera;
namespace ui {
class Text;
class Slider;
}  // namespace ui
}  // namespace engine

namespace game {

class BuildingManager;
class CameraController;
class LoadingManager;

class StudioHud : public engine::Component, public engine::SingleInstance<StudioHud> {
 public:
  engine::Ref<engine::SceneObject> progressBarPopup;
  engine::Ref<engine::ui::Text> progressText;
  engine::Ref<engine::ui::Text> remainingTimeText;
  engine::Ref<engine::ui::Slider> progressBar;
  engine::Ref<engine::SceneObject> hirePanel;
  // The movie shoot's controller; its object is shown when the production team is hired.
  engine::Ref<engine::Component> CinemaUIController;
  engine::Ref<CameraController> cameraController;
  engine::Ref<engine::VirtualCamera> vPlayerCam;
  engine::Ref<engine::VirtualCamera> vMovieCam;
  engine::Ref<engine::VirtualCamera> currentCam;
  engine::Ref<LoadingManager> loadingManager;
  engine::Ref<engine::SceneObject> pauseMenu;
  // The player's cash, the one both modes spend; optional.
  engine::Ref<engine::ui::Text> playerCashText;
  // Screens that take the whole view (the movie list, the player): while one
  // is up, or the movie camera is live, the progress popup waits out of sight.
  std::vector<engine::Ref<engine::SceneObject>> progressCovers;
  // "My movies" on the HUD: shown while a saved movie is there to watch and
  // canShowMovies (when set) allows it.
  engine::Ref<engine::SceneObject> moviesButton;
  std::function<bool()> canShowMovies;
  static constexpr float kMovieCheckSeconds = 1.0f;

  glm::vec3 defaultCameraPosition{0.0f};
  glm::quat defaultCameraRotation{1, 0, 0, 0};

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDestroy() override;

  void SetCameraMode(engine::VirtualCamera* camera);
  void SetCameraBackToGame();
  void SetMainCameraTransform(glm::vec3 position, glm::quat rotation, float duration,
                              std::function<void()> onComplete = nullptr);
  void DefaultCameraTransform();
  void ShowProgressBar(bool visible, const std::string& caption);
  void UpdateProgressBar(float value);
  void UpdatePlayerCash();
  // The cash label, without the log line.
  void ShowCash();
  void SkipBuildingTimer();
  BuildingManager* GetBuildingManager();
  void ShowPauseMenu(bool visible);
  void OnLateUpdate() override;
  // The popup is wanted: a building is going up.
  bool isProgressBarWanted() const { return progressWanted_; }

 private:
  void PlaceProgressBar();
  engine::Ref<BuildingManager> buildingManager_;
  bool progressWanted_ = false;
  void PlaceMoviesButton();
  bool hasMovies_ = false;
  float nextMovieCheck_ = 0.0f;
};

}  // namespace game
