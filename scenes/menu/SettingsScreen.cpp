/*
 * Builds the settings window with its sliders, toggles and "Start over" buttons, and carries out
 * the starting over. PlaceSettingsPanel makes a shade over the whole canvas, puts the window on it
 * and hands its controls to the SettingsPanel component. A "Start over" button only notes the
 * chosen mode and opens a confirmation; the Yes button there hides both panels and calls
 * StartOver, which clears what is kept of that mode.
 */
#include "scenes/menu/SettingsScreen.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Create.h"
#include "engine/ui/Toggle.h"
#include "game/shell/PointerLock.h"
#include "game/shell/SettingsPanel.h"
#include "game/shell/WorldKeeper.h"
#include "game/shop/GameConstants.h"
#include "game/shop/ShopWorld.h"
#include "game/shop/cards/CardAnimationController.h"
#include "game/shop/ordering/ShopManager.h"
#include "game/studio/construction/StudioKeeper.h"
#include "scenes/kit/UiKit.h"

namespace scenes {

using namespace scenes::ui;

namespace {

// Empties one mode's kept world; cash and the card collection are not part
// of it. Done from inside that mode, the scene starts again as a new one.
void StartOver(const std::string& mode) {
  engine::Runtime& runtime = engine::Runtime::Current();
  engine::Scene& scene = runtime.scene();
  game::WorldKeeper* keeper = scene.FindObjectOfType<game::WorldKeeper>();
  // True only when the running scene has a keeper for this very mode. From the menu or the other
  // mode the stored world is cleared and the current scene runs on.
  const bool here = keeper && keeper->mode == mode;
  if (here) keeper->Forget();
  engine::KeyValueStore& store = engine::Store();
  if (mode == "shop") {
    game::ClearKeptShop(store);
    // These are static members, so loading the scene again would not reset them; they have to be
    // put back by hand.
    game::ShopManager::isShopOpen = false;
    game::GameConstants::totalCustomerServed = 0;
    game::GameConstants::isPlayerCanInteract = true;
    game::CardAnimationController::deckInHand = 0;
  } else {
    // Every mode other than "shop" ends up here, so a third mode would need its own branch.
    game::ClearKeptStudio(store);
  }
  engine::Log::Info("The {} was started over", mode);
  // Comes last, so that the new scene starts from the emptied store and the reset counters.
  if (here) runtime.LoadScene(scene.name());
}

// "Start over" for each mode, each behind a confirmation.
void PlaceStartOver(SceneObject& shade, SceneObject& window) {
  Label(window, "StartOver Caption", "Start over", Alignment::TopLeft, {40, 420}, {220, 40}, 26,
        colors::kText, Alignment::Left);
  // Hung on the shade rather than the window, so it covers as much as the shade does and is hidden
  // along with it.
  SceneObject& confirm = FullPanel(shade, "ConfirmStartOver", colors::kShade);
  glm::vec4 solid = colors::kPanel;
  solid.a = 1;
  SceneObject& box = Panel(confirm, "Window", Alignment::Center, {0, 0}, {560, 300}, solid);
  // Starts empty; the button that opens the confirmation fills in its question.
  engine::ui::Text& question =
      Label(box, "Text", "", Alignment::Top, {0, 30}, {500, 150}, 26, colors::kText, Alignment::Center);
  confirm.SetActive(false);
  struct Choice {
    const char* name;
    const char* label;
    const char* mode;
    const char* text;
  };
  static const Choice choices[] = {
      {"StartOverShop", "Shop", "shop",
       "Start the shop over? Its shelves, boxes, order and tables are emptied. Your cash and your cards "
       "stay."},
      {"StartOverStudio", "Studio", "studio",
       "Start the studio over? Its buildings and laborers are gone. Your cash and your movies stay."},
  };
  // Shared by the two mode buttons and Yes, and kept alive by their handlers after this function
  // returns. Clicking Studio writes "studio" here, and Yes passes that to StartOver.
  auto pending = std::make_shared<std::string>();
  float x = 270;
  for (const Choice& c : choices) {
    // The choice is captured by value, while the panel and its text are captured by reference and
    // must live as long as the button.
    Button(
        window, c.name, c.label, Alignment::TopLeft, {x, 416}, {140, 48},
        [&confirm, &question, pending, c] {
          *pending = c.mode;
          question.text = c.text;
          confirm.SetActive(true);
        },
        colors::kAccent, 22);
    // Buttons 140 wide at 270 and 430 leave a gap of 20.
    x += 160;
  }
  Button(
      box, "Yes", "Start over", Alignment::BottomLeft, {40, -30}, {220, 62},
      [&confirm, &shade, pending] {
        // Both panels are hidden before StartOver runs, because it may load the scene again and
        // these references belong to the old one.
        confirm.SetActive(false);
        shade.SetActive(false);
        if (!pending->empty()) StartOver(*pending);
      },
      colors::kAccent);
  Button(
      box, "No", "Cancel", Alignment::BottomRight, {-40, -30}, {220, 62},
      [&confirm] { confirm.SetActive(false); }, colors::kAccent);
}

}  // namespace

engine::SceneObject& PlaceSettingsPanel(engine::SceneObject& canvas) {
  SceneObject& shade = FullPanel(canvas, "SettingsPanel", colors::kShade);
  // Opaque: over the pause menu, its buttons must not show through.
  glm::vec4 solid = colors::kPanel;
  solid.a = 1;
  SceneObject& window = Panel(shade, "Window", Alignment::Center, {0, 0}, {620, 600}, solid);
  Label(window, "Title", "Settings", Alignment::Top, {0, 20}, {560, 56}, 40).bold = true;
  auto& panel = shade.AddComponent<game::SettingsPanel>();
  // Makes a caption with a slider beside it and returns the slider for the panel to hold. The
  // slider sits 9 lower because it is 22 high next to a caption of 40, and (40 - 22) / 2 = 9
  // centres it.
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
    // Creating a toggle gives it only a size; this puts it in the window's left column, in line
    // with the captions.
    t.GetComponent<engine::ui::Widget>()->Place(Alignment::TopLeft, {40, y}, {400, 44});
    return &t;
  };
  panel.invertLookToggle = toggle("InvertLook", "Invert look", 290);
  panel.fullScreenToggle = toggle("FullScreen", "Full screen (F11)", 350);
  PlaceStartOver(shade, window);
  Button(
      window, "Close", "Done", Alignment::Bottom, {0, -24}, {220, 62}, [&shade] { shade.SetActive(false); },
      colors::kAccent);
  shade.AddComponent<game::ModalPanel>();
  shade.SetActive(false);
  // The shade is returned, not the window, so showing or hiding it takes the window, the
  // confirmation and the ModalPanel along.
  return shade;
}

}  // namespace scenes
