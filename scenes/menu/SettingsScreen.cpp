/*
 * Builds the settings window: a full-screen shade holding a card with three sliders, two toggles
 * and a Done button. The controls are handed to a settings component on the shade, and the caller
 * shows the window by activating the returned object.
 */
#include "scenes/menu/SettingsScreen.h"

#include "engine/ui/Create.h"
#include "engine/ui/Toggle.h"
#include "game/shell/PointerLock.h"
#include "game/shell/SettingsPanel.h"
#include "scenes/kit/UiKit.h"

namespace scenes {

using namespace scenes::ui;

engine::SceneObject& PlaceSettingsPanel(engine::SceneObject& canvas) {
  SceneObject& shade = FullPanel(canvas, "SettingsPanel", colors::kShade);
  // Opaque: over the pause menu, its buttons must not show through.
  glm::vec4 solid = colors::kPanel;
  solid.a = 1;
  SceneObject& window = Panel(shade, "Window", Alignment::Center, {0, 0}, {620, 520}, solid);
  Label(window, "Title", "Settings", Alignment::Top, {0, 20}, {560, 56}, 40).bold = true;
  auto& panel = shade.AddComponent<game::SettingsPanel>();
  // Puts a caption and its slider on one line. The slider is 22 high beside a 40 high caption, so
  // it starts 9 lower: for y = 100 it covers 109 to 131, the middle of 100 to 140.
  auto row = [&](const char* name, const char* caption, float y) {
    Label(window, std::string(name) + " Caption", caption, Alignment::TopLeft, {40, y}, {220, 40}, 26,
          colors::kText, Alignment::Left);
    return &Slider(window, name, Alignment::TopLeft, {270, y + 9}, {300, 22});
  };
  panel.musicVolumeSlider = row("Music", "Music", 100);
  panel.effectsVolumeSlider = row("Effects", "Effects", 160);
  panel.sensitivitySlider = row("Sensitivity", "Look speed", 220);
  auto toggle = [&](const char* name, const char* caption, float y) {
    auto& t = engine::ui::CreateToggle(window.transform(), name, caption, {400, 44});
    t.GetComponent<engine::ui::Widget>()->Place(Alignment::TopLeft, {40, y}, {400, 44});
    return &t;
  };
  panel.invertLookToggle = toggle("InvertLook", "Invert look", 290);
  panel.fullScreenToggle = toggle("FullScreen", "Full screen (F11)", 350);
  Button(
      window, "Close", "Done", Alignment::Bottom, {0, -24}, {220, 62}, [&shade] { shade.SetActive(false); },
      colors::kAccent);
  shade.AddComponent<game::ModalPanel>();
  // Hidden last, after the controls and components are in place.
  shade.SetActive(false);
  return shade;
}

}  // namespace scenes
