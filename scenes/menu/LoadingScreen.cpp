/*
 * Builds a hidden full-canvas loading screen and connects it, with its progress bar, to a
 * LoadingManager. The manager is placed on the canvas, not on the screen, so hiding the screen
 * does not switch it off.
 */
#include "scenes/menu/LoadingScreen.h"

#include "game/shell/PointerLock.h"
#include "scenes/kit/UiKit.h"

namespace scenes {

using namespace scenes::ui;

game::LoadingManager& PlaceLoadingScreen(engine::SceneObject& canvas, bool isSplash,
                                         const std::string& sceneName) {
  SceneObject& screen = FullPanel(canvas, "Loading Screen", {0.07f, 0.08f, 0.12f, 1});
  Label(screen, "Title", "Packs & Pictures", Alignment::Center, {0, -90}, {900, 110}, 76, colors::kAccent)
      .bold = true;
  Label(screen, "Hint", "Loading…", Alignment::Center, {0, 10}, {600, 40}, 26, {0.8f, 0.82f, 0.88f, 1});
  auto& bar = Slider(screen, "Progress", Alignment::Center, {0, 80}, {640, 18});
  // The bar only shows progress, so the player cannot drag it; its values run from 0 to 1.
  bar.interactable = false;
  bar.SetRange(0, 1);
  bar.SetValue(0);
  screen.AddComponent<game::ModalPanel>();
  // Hidden only once its contents are complete; the manager receives the reference below to show
  // it.
  screen.SetActive(false);

  auto& loading = canvas.AddComponent<game::LoadingManager>();
  loading.loadingScreen = screen;
  loading.progressBar = bar;
  loading.isSplash = isSplash;
  loading.sceneName = sceneName;
  return loading;
}

}  // namespace scenes
