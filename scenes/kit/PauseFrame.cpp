/*
 * Builds the pause menu on a given canvas and wires its buttons to one PauseMenu component. The
 * component sits on the canvas rather than on the panel, so the corner button can reach it while
 * the panel is hidden. The caller gets the component back to finish its setup.
 */
#include "scenes/kit/PauseFrame.h"

#include "game/shell/PointerLock.h"
#include "scenes/kit/UiKit.h"
#include "scenes/menu/SettingsScreen.h"

namespace scenes::kit {

using namespace scenes::ui;
using engine::SceneObject;

game::PauseMenu& PauseFrame(SceneObject& canvas) {
  auto& pause = canvas.AddComponent<game::PauseMenu>();
  // Capturing the reference binds to the component itself, not to this function's local name, so
  // clicks still work after the function returns.
  Button(
      canvas, "Pause", "II", Alignment::TopRight, {-24, 20}, {64, 64}, [&pause] { pause.Pause(); },
      colors::kPanel, 28);
  SceneObject& panel = FullPanel(canvas, "PauseMenu", colors::kShade);
  SceneObject& window = Panel(panel, "Window", Alignment::Center, {0, 0}, {440, 470});
  Label(window, "Title", "Paused", Alignment::Top, {0, 24}, {400, 60}, 44).bold = true;
  pause.resumeButton = Button(
      window, "Resume", "Resume", Alignment::Top, {0, 110}, {320, 68}, [&pause] { pause.Resume(); },
      colors::kGreen);
  pause.restartButton = Button(
      window, "Restart", "Restart", Alignment::Top, {0, 190}, {320, 68}, [&pause] { pause.Restart(); },
      colors::kAccent);
  pause.homeButton = Button(
      window, "Home", "Home", Alignment::Top, {0, 270}, {320, 68}, [&pause] { pause.Home(); }, colors::kBlue);
  // Music and Settings share one row: centres at -82 and 82 with width 156 span -160 to -4 and 4
  // to 160, matching the 320-wide buttons above with a gap of 8.
  Button(
      window, "Music", "Music on / off", Alignment::Top, {-82, 350}, {156, 68},
      [&pause] { pause.ToggleBGMusic(); }, colors::kGrey, 22);
  // Created before its button, whose click handler needs the reference.
  SceneObject& settings = PlaceSettingsPanel(canvas);
  Button(
      window, "Settings", "Settings", Alignment::Top, {82, 350}, {156, 68},
      [&settings] { settings.SetActive(true); }, colors::kGrey, 22);
  panel.AddComponent<game::ModalPanel>();
  pause.pauseMenuUI = panel;
  return pause;
}

}  // namespace scenes::kit
