/*
 * Switches the panels, buttons and camera modes of a movie shoot as the player moves from the
 * open-record button to the recorder, the recordings list and the player. The Show methods call
 * one another and touch the same objects, so a later call overrules an earlier one and the order
 * inside each method matters. Managers are cached at creation, looked up again on enable and
 * tested before use, so a scene may lack them. listFrom_ remembers how the list was opened and
 * decides where closing it leads. OnUpdate keeps the open-record button in step with the sound
 * stage's construction.
 */
#include "game/studio/movie/CinemaController.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/studio/construction/AnimationController.h"
#include "game/studio/construction/AnimationState.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/guidance/TutorialManager.h"
#include "game/studio/model/StudioModel.h"
#include "game/studio/movie/CameraRecorder.h"
#include "game/studio/movie/VideoListManager.h"
#include "game/studio/movie/VideoPlayerController.h"
#include "game/studio/staff/CharacterCustomization.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffSpawner.h"

namespace game {

namespace {

// An unset ref is skipped, so a scene may leave panels out without a check at each call.
void Show(const engine::Ref<engine::SceneObject>& o, bool show) {
  if (o) o->SetActive(show);
}

void Click() {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonClickSound();
}

void Interstitial() {
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
}

}  // namespace

void CinemaController::OnCreate() {
  // A second controller stops here, before it caches a manager or looks for a recorder.
  if (!ClaimInstance(this, engine::Duplicate::RemoveObject)) return;
  if (ObjectiveManager::Instance) _objectiveManager = *ObjectiveManager::Instance;
  if (TutorialManager::Instance) _tutorialManager = *TutorialManager::Instance;
  if (StudioHud::Instance) _hudHandler = *StudioHud::Instance;
  FindRecorder();
}

void CinemaController::OnStart() {
  if (!_cameraRecorder) FindRecorder();
}

void CinemaController::OnDestroy() {
  ReleaseInstance(this);
}

void CinemaController::FindRecorder() {
  // When no recorder is found the ref stays as it is; OnStart searches once more, for one that was
  // not there yet at creation.
  if (CameraRecorder* recorder = scene().FindObjectOfType<CameraRecorder>(true)) _cameraRecorder = *recorder;
}

void CinemaController::PlaceCastOnSet() {
  // Only the first entry of characterCustomizations is put on the set. With no cast the recorder
  // still opens, just without moving anyone.
  if (!CinemaActors::Instance || CinemaActors::Instance->characterCustomizations.empty()) return;
  CharacterCustomization* actor = CinemaActors::Instance->characterCustomizations.front().get();
  if (!actor) return;
  // The actions direct the actor on the set from the first press.
  if (AnimationController::Instance)
    AnimationController::Instance->SetNewAnimationState(actor->GetComponent<AnimationState>());
  // Without a castSpot the actor stays where it is but can still be directed, since its animation
  // state was handed over above.
  if (!castSpot) return;
  engine::Transform& t = actor->transform();
  // A tween still running on the actor's transform could carry it off the spot after it is placed,
  // so it is ended first.
  engine::Tweens::Kill(t);
  t.SetPosition(castSpot->transform().position());
  t.SetRotation(castSpot->transform().rotation());
}

void CinemaController::ShowObjectivePanel(bool show) {
  if (_objectiveManager) Show(_objectiveManager->objectivePanel, show);
}

void CinemaController::OnEnable() {
  // The managers may come after the controller in the scene.
  if (!_objectiveManager && ObjectiveManager::Instance) _objectiveManager = *ObjectiveManager::Instance;
  if (!_tutorialManager && TutorialManager::Instance) _tutorialManager = *TutorialManager::Instance;
  if (!_hudHandler && StudioHud::Instance) _hudHandler = *StudioHud::Instance;
  ShowObjectivePanel(false);
  if (_hudHandler) _hudHandler->SetCameraMode(_hudHandler->currentCam.get());
  // The recorder's controls wait for the open-record button: a take filmed
  // before the recorder is opened has no actor on the set and no actions.
}

// quietDisable_ holds back only the camera change; the recording panel is closed on either path.
void CinemaController::OnDisable() {
  // The list looked at from the lot leaves the lot's camera as it was.
  if (_hudHandler && !quietDisable_) _hudHandler->SetCameraMode(_hudHandler->vPlayerCam.get());
  if (_cameraRecorder) _cameraRecorder->SetRecordingPanel(false);
}

bool CinemaController::IsStageReady() const {
  return !soundStage || soundStage->isBuildingBuilt();
}

void CinemaController::RefreshOpenRecordButton() {
  // ShowOpenRecordButton activates the button before it calls this, so the label is already right
  // when the button appears.
  if (!openRecordButton || !openRecordButton->activeSelf()) return;
  const bool ready = IsStageReady();
  if (auto* button = openRecordButton->GetComponent<engine::ui::Button>()) button->interactable = ready;
  if (openRecordLabel) openRecordLabel->text = ready ? kOpenRecordText : kWaitForStageText;
}

void CinemaController::OnUpdate() {
  RefreshOpenRecordButton();
}

void CinemaController::ShowOpenRecordButton(bool isActive) {
  Show(openRecordButton, isActive);
  RefreshOpenRecordButton();
  if (!isActive || !openRecordButton) return;
  engine::Transform& t = openRecordButton->transform();
  // Repeated calls must not stack pulses. The old tween is ended and the scale set back to 1; a
  // restart in mid-pulse at 1.06 would otherwise swing only between 1.06 and 1.1.
  engine::Tweens::Kill(t);
  t.SetLocalScale(glm::vec3(1.0f));
  engine::Tweens::Scale(t, 1.1f, 1.0f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
}

void CinemaController::ShowRecorderPanel(bool isActive) {
  // A take in a half-built sound stage films sand and an open wall.
  if (isActive && !IsStageReady()) return;
  Click();
  if (isActive) PlaceCastOnSet();
  if (isActive && _hudHandler) {
    _hudHandler->SetCameraMode(_hudHandler->vMovieCam.get());
    Interstitial();
  }
  Show(recordButton, isActive);
  Show(recordPanel, isActive);
  if (_cameraRecorder) _cameraRecorder->SetRecordingPanel(isActive);
  Show(animationPanel, isActive);
  // This call also hides the open-record button, so ShowOpenRecordButton has to follow it: in the
  // reverse order, closing the recorder would leave the button hidden.
  ShowCustomizationPanel(false);
  ShowOpenRecordButton(!isActive);
}

void CinemaController::ShowCustomizationPanel(bool isActive) {
  Click();
  Show(customizationPanel, isActive);
  Show(openRecordButton, false);
  // At the shoot the actor screen takes the actions' place at the right, and
  // the actor is dressed where it stands on the set, in the movie camera's view.
  if (!recordPanel || !recordPanel->activeSelf()) return;
  Show(animationPanel, !isActive);
  if (isActive && _hudHandler) _hudHandler->SetCameraMode(_hudHandler->vMovieCam.get());
}

void CinemaController::ShowRecorderCamera(bool isActive) {
  Click();
  if (_cameraRecorder) _cameraRecorder->SetRecordingPanel(isActive);
  ShowRecorderPanel(isActive);
  ShowOpenRecordButton(!isActive);
  object().SetActive(isActive);
}

void CinemaController::OnRecordButtonPressed() {
  Click();
  // Back goes only when a take starts: with nothing to film it is the way out.
  if (!_cameraRecorder) return;
  Show(exitRecordPanelButton, false);
  _cameraRecorder->StartRecording();
}

void CinemaController::OnStopRecordButtonPressed() {
  Click();
  if (_cameraRecorder) _cameraRecorder->StopRecording();
}

void CinemaController::OnRecordingLost() {
  Show(exitRecordPanelButton, true);
}

void CinemaController::OnPlayVideoButtonPressed(const std::string& filePath) {
  Click();
  if (videoPlayerController) videoPlayerController->PlayVideo(filePath);
}

bool CinemaController::CanShowMoviesFromHud() const {
  // activeInHierarchy needs the parents to be active too, so a panel left switched on under an
  // inactive parent does not block the list.
  auto up = [](const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); };
  const bool listUp = videoListManager && videoListManager->object().activeInHierarchy();
  return !listUp && !up(videoPlayerPanel) && !up(recordPanel) && !up(customizationPanel);
}

void CinemaController::ShowMoviesFromHud() {
  if (!CanShowMoviesFromHud()) return;
  // With the object inactive the list is opened from the lot. Activating it runs OnEnable, which
  // hides the objective panel; the lot's way of closing in ShowVideoListPanel shows that panel
  // again.
  if (!object().activeSelf()) {
    listFrom_ = ListFrom::Lot;
    object().SetActive(true);
  } else {
    listFrom_ = ListFrom::OpenButton;
    Show(openRecordButton, false);
  }
  ShowVideoListPanel(true);
}

void CinemaController::ShowVideoListPanel(bool isActive) {
  if (!isActive && listFrom_ != ListFrom::Shoot) {
    Click();
    const ListFrom from = listFrom_;
    // Reset before anything is switched, so the next close counts as the shoot's own unless
    // ShowMoviesFromHud sets it anew.
    listFrom_ = ListFrom::Shoot;
    if (videoListManager) videoListManager->object().SetActive(false);
    if (from == ListFrom::OpenButton) {
      ShowOpenRecordButton(true);
      return;
    }
    ShowObjectivePanel(true);
    // The flag has to be up while SetActive(false) brings on OnDisable, and down right after, or
    // later ordinary disables would skip their camera change too.
    quietDisable_ = true;
    object().SetActive(false);
    quietDisable_ = false;
    return;
  }
  Click();
  if (videoListManager) {
    videoListManager->object().SetActive(isActive);
    // Read from the folder the first time; a movie saved since is added on top.
    if (isActive && !videoListManager->isLoaded()) videoListManager->LoadVideoList();
  }
  Show(recordButton, false);
  if (isActive) return;
  // Closing the recorder brings up the open-record button, so the next line puts it away again;
  // swapped, the two would leave it pulsing.
  ShowRecorderPanel(false);
  Show(openRecordButton, false);
  ShowObjectivePanel(true);
  // recordPanel was hidden by ShowRecorderPanel(false) above. It comes back while the objective is
  // WatchMovie, or while the tutorial's movie is created but not published.
  const bool watching = _objectiveManager && _objectiveManager->currentState == ObjectiveState::WatchMovie;
  const bool tutorialWantsIt =
      _tutorialManager && TutorialManager::isMovieCreated && !TutorialManager::isMoviePublished;
  if (watching || tutorialWantsIt) Show(recordPanel, true);
}

void CinemaController::ShowVideoPlayerPanel(bool isActive) {
  if (_tutorialManager) {
    // Set on opening as well as on closing; from then on the tutorial condition in
    // ShowVideoListPanel no longer brings recordPanel back.
    TutorialManager::isMoviePublished = true;
    Show(videoListButton, false);
  }
  Show(videoPlayerPanel, isActive);
  if (isActive) return;
  Show(exitRecordPanelButton, true);
  // Only a player closed during WatchMovie starts a new cycle, so watching an old movie at another
  // time spawns no writers.
  if (_objectiveManager && _objectiveManager->currentState == ObjectiveState::WatchMovie) {
    StudioModel::Of(scene()).crew.StartNextCycle();
    if (StaffManager::Instance && StaffManager::Instance->writerSpawner) {
      StaffSpawner& writers = *StaffManager::Instance->writerSpawner;
      writers.SpawnStaffs(writers.initialLaborCount);
    }
    // Read afresh, since starting the cycle or spawning writers may already have moved the
    // objective; a state other than WatchMovie or None is left alone.
    const ObjectiveState now = _objectiveManager->currentState;
    if (now == ObjectiveState::WatchMovie || now == ObjectiveState::None)
      _objectiveManager->SetState(ObjectiveState::HireWriter);
    // The list below is closed after the state is dealt with, because ShowVideoListPanel reads
    // currentState and would show recordPanel again if it still found WatchMovie.
    Show(videoListButton, false);
    // The new writers' panel comes up on the lot, not under the list.
    if (videoListManager && videoListManager->object().activeSelf()) ShowVideoListPanel(false);
  }
  Interstitial();
}

}  // namespace game
