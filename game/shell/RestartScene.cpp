#include "game/shell/RestartScene.h"

#include "engine/core/Runtime.h"
#include "game/shop/hud/StoreTutorialManager.h"

namespace game {

void RestartScene::RestartThisScene() {
  if (StoreTutorialManager::Instance) StoreTutorialManager::Instance->ResetTutorial();
  engine::Runtime& runtime = engine::Runtime::Current();
  runtime.LoadScene(runtime.scene().name());
}

void RestartScene::LoadTheScene(const std::string& name) { engine::Runtime::Current().LoadScene(name); }

}  // namespace game
