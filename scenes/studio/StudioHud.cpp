#include "game/studio/construction/StudioHud.h"

#include "engine/camera/VirtualCamera.h"
#include "game/studio/construction/AnimationController.h"
#include "game/studio/construction/CameraController.h"
#include "game/studio/construction/StudioMusic.h"
#include "scenes/kit/PauseFrame.h"
#include "scenes/kit/UiKit.h"
#include "scenes/menu/LoadingScreen.h"
#include "scenes/menu/SettingsScreen.h"
#include "scenes/studio/StudioParts.h"

namespace scenes::studio {

using namespace scenes::ui;
using engine::SceneObject;

namespace {

void BuildProgressPopup(SceneObject& canvas, game::StudioHud& hud) {
  // At the top right, under the pause button: the presented candidate stands
  // in the middle of the view.
  SceneObject& popup =
      Panel(canvas, "Progress Popup", Alignment::TopRight, {-24, 100}, {420, 132}, colors::kPanel, 18);
  hud.progressBarPopup = popup;
  auto& caption = Label(popup, "Caption", "Building", Alignment::TopLeft, {24, 12}, {200, 40}, 28,
                        colors::kText, Alignment::Left);
  caption.bold = true;
  hud.progressText = caption;
  hud.remainingTimeText = Label(popup, "Time", "00:00", Alignment::TopRight, {-24, 12}, {160, 40}, 28,
                                colors::kAccent, Alignment::Right);
  hud.progressBar = Slider(popup, "Progress", Alignment::TopLeft, {24, 62}, {372, 20}, colors::kGreen);
  hud.progressBar->interactable = false;
  // The skip control: a rewarded ad that finishes the building at once.
  game::StudioHud* handler = &hud;
  Button(
      popup, "Skip", "Skip  (watch ad)", Alignment::Bottom, {0, -10}, {240, 34},
      [handler] { handler->SkipBuildingTimer(); }, colors::kAccent, 20);
  popup.SetActive(false);
}

}  // namespace

void BuildHud(Studio& studio) {
  engine::Scene& scene = *studio.scene;
  SceneObject& canvas = Canvas(scene, "HUD", 1);
  studio.canvas = &canvas;
  // The HUD records the player camera's pose when it is created; the
  // virtual cameras are built before it.
  auto& hud = canvas.AddComponent<game::StudioHud>();
  studio.hud = &hud;
  hud.vPlayerCam = studio.playerCamera;
  hud.vMovieCam = studio.movieCamera;
  hud.currentCam = studio.playerCamera;
  hud.cameraController = studio.cameraController;

  BuildProgressPopup(canvas, hud);
  // The cash both modes spend, at the top right beside the pause button.
  SceneObject& cash = Panel(canvas, "Cash", Alignment::TopRight, {-104, 6}, {190, 40}, colors::kPanel, 12);
  hud.playerCashText = Label(cash, "Amount", "", Alignment::Center, {0, 0}, {176, 36}, 24, colors::kAccent);

  SceneObject& hire = Group(canvas, "Hire Panel");
  hud.hirePanel = hire;
  studio.hirePanel = &hire;

  game::LoadingManager& loading = PlaceLoadingScreen(canvas);
  hud.loadingManager = loading;
  game::PauseMenu& pause = scenes::kit::PauseFrame(canvas);
  pause.loadingScreen = loading;
  hud.pauseMenu = pause.pauseMenuUI;
  // The loading overlay covers the pause menu.
  if (loading.loadingScreen) loading.loadingScreen->transform().SetAsLastSibling();

  scene.CreateObject("Animation Controller").AddComponent<game::AnimationController>();
  scene.CreateObject("Studio Music").AddComponent<game::StudioMusic>();
}

}  // namespace scenes::studio
