/*
 * Swaps the scene between a cutscene and normal play. Starting hides the gameplay objects and
 * shows the cutscene; completion either loads sceneName or reverses the swap and destroys the
 * cutscene object. The playing_ flag spans the two, so completion takes effect once per start.
 */
#include "game/shop/guidance/CutsceneController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool show) {
  if (o) o->SetActive(show);
}
}  // namespace

void CutsceneController::OnStart() {
  StartCutscene();
}

void CutsceneController::StartCutscene() {
  Show(gameplayCanvas, false);
  for (auto& prop : gameplayProps) Show(prop, false);
  Show(cutscene, true);
  playing_ = true;
}

void CutsceneController::OnCutsceneComplete() {
  // The skip control and the last frame may both end it.
  if (!playing_) return;
  playing_ = false;
  if (skipTutorial) {
    // Gameplay stays hidden on this path, since another scene load follows.
    RestartThisScene();
  } else {
    Show(gameplayCanvas, true);
    for (auto& prop : gameplayProps) Show(prop, true);
    if (cutscene) {
      cutscene->SetActive(false);
      scene().Destroy(*cutscene);
    }
  }
  engine::Log::Info("Cutscene Completed");
}

void CutsceneController::RestartThisScene() {
  engine::Runtime::Current().LoadScene(sceneName);
}

}  // namespace game
