/*
 * Runs the studio's on-screen display and its switching between virtual cameras. Callers state
 * what they want, such as a progress bar or another camera, and OnLateUpdate settles each frame
 * what may really be seen, because panels covering the bar can open or close without telling this
 * class. The cash label is filled at the start and refreshed whenever the ledger announces a
 * change. Skipping a building's timer is passed on to whichever building the manager holds as
 * current.
 */
#include "game/studio/construction/StudioHud.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Files.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Format.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/AdsManager.h"
#include "game/shell/CashLedger.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/CameraController.h"
#include "game/studio/movie/CameraRecorder.h"

namespace game {

void StudioHud::OnCreate() {
  // A duplicate stops here, so it neither listens for cash changes nor records a camera pose.
  if (!ClaimInstance(this, engine::Duplicate::RemoveObject)) return;
  CashLedger::cashChanged.Listen(*this, [this](const CashChanged&) { UpdatePlayerCash(); });
  if (vPlayerCam) {
    // Recorded at creation, before any flight moves the camera, so that DefaultCameraTransform has
    // the scene's own viewpoint to return to.
    defaultCameraPosition = vPlayerCam->transform().position();
    defaultCameraRotation = vPlayerCam->transform().rotation();
  }
}

void StudioHud::OnEnable() {
  if (AdsManager::Instance) AdsManager::Instance->ShowBannerAd();
}

void StudioHud::OnStart() {
  if (!cameraController) cameraController = scene().FindObjectOfType<CameraController>();
  if (hirePanel) hirePanel->SetActive(true);
  ShowCash();
}

void StudioHud::ShowCash() {
  if (playerCashText) playerCashText->text = "$" + PlayerPrefManager::GetCash().ToShort();
}

void StudioHud::OnDestroy() {
  ReleaseInstance(this);
}

void StudioHud::SetCameraMode(engine::VirtualCamera* camera) {
  if (currentCam) currentCam->SetEnabled(false);
  if (!camera) {
    engine::Log::Warning("The new camera is null.");
    return;
  }
  currentCam = camera;
  camera->SetEnabled(true);
  // Whether the bar is covered depends on currentCam, so it is placed again at once instead of
  // waiting for OnLateUpdate.
  PlaceProgressBar();
}

void StudioHud::SetCameraBackToGame() {
  SetCameraMode(vPlayerCam.get());
}

void StudioHud::SetMainCameraTransform(glm::vec3 position, glm::quat rotation, float duration,
                                       std::function<void()> onComplete) {
  if (!vPlayerCam) return;
  engine::Transform& cam = vPlayerCam->transform();
  engine::Sequence flight = engine::Tweens::NewSequence(vPlayerCam->object());
  // Join runs the turn alongside the move, so the whole flight lasts duration, not twice that. The
  // callback is appended after both and runs when the camera has landed.
  flight.Append(engine::Tweens::Move(cam, position, duration))
      .Join(engine::Tweens::Turn(cam, rotation, duration));
  if (onComplete) flight.AppendCallback(std::move(onComplete));
}

void StudioHud::DefaultCameraTransform() {
  SetMainCameraTransform(defaultCameraPosition, defaultCameraRotation, 1.0f,
                         [] { engine::Log::Info("Animation complete!"); });
}

void StudioHud::ShowProgressBar(bool visible, const std::string& caption) {
  // Stores the wish apart from the bar's actual state: a bar asked for while the movie camera is
  // on stays hidden, then appears by itself when that camera is left.
  progressWanted_ = visible;
  PlaceProgressBar();
  if (progressText) progressText->text = caption;
}

void StudioHud::PlaceProgressBar() {
  if (!progressBarPopup) return;
  // The movie camera or any one active cover is enough to hide the bar. Empty entries in
  // progressCovers are ignored.
  bool covered = vMovieCam && currentCam == vMovieCam;
  for (const auto& cover : progressCovers) covered = covered || (cover && cover->activeInHierarchy());
  const bool show = progressWanted_ && !covered;
  // SetActive is called only on a real change, since this runs every frame.
  if (progressBarPopup->activeSelf() != show) progressBarPopup->SetActive(show);
}

void StudioHud::OnLateUpdate() {
  PlaceProgressBar();
  PlaceMoviesButton();
}

void StudioHud::PlaceMoviesButton() {
  if (!moviesButton) return;
  // The folder is read once a second, not every frame.
  if (engine::Time::unscaledTime() >= nextMovieCheck_) {
    // Unscaled time keeps the checks going while game time is slowed or stopped. Between checks
    // hasMovies_ holds the last answer, so a new recording can take up to kMovieCheckSeconds to
    // bring up the button.
    nextMovieCheck_ = engine::Time::unscaledTime() + kMovieCheckSeconds;
    hasMovies_ = !engine::Files::ListFiles(CameraRecorder::RecordingsFolder(), "Movie_*.mp4").empty();
  }
  // An unset canShowMovies counts as permission. It is asked every frame while movies exist, so
  // the button reacts to it without waiting for the next folder check.
  const bool show = hasMovies_ && (!canShowMovies || canShowMovies());
  if (moviesButton->activeSelf() != show) moviesButton->SetActive(show);
}

void StudioHud::UpdateProgressBar(float value) {
  if (progressBar) progressBar->SetValue(value);
}

void StudioHud::UpdatePlayerCash() {
  engine::Log::Info("Player Cash Update");
  ShowCash();
}

void StudioHud::SkipBuildingTimer() {
  BuildingManager* manager = GetBuildingManager();
  // Does nothing when there is no manager or no building has been started.
  if (Building* current = manager ? manager->currentBuilding() : nullptr) current->SkipTimer();
}

BuildingManager* StudioHud::GetBuildingManager() {
  // Looked up on first need and kept; while none is found, each call searches again.
  if (!buildingManager_) buildingManager_ = scene().FindObjectOfType<BuildingManager>(true);
  return buildingManager_.get();
}

void StudioHud::ShowPauseMenu(bool visible) {
  if (pauseMenu) pauseMenu->SetActive(visible);
}

}  // namespace game
