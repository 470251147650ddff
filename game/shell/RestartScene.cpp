#include "game/shell/RestartScene.h"

#include "engine/core/Runtime.h"

namespace game {

void RestartScene::RestartThisScene() {
  engine::Runtime& runtime = engine::Runtime::Current();
  runtime.LoadScene(runtime.scene().name());
}

void RestartScene::LoadTheScene(const std::string& name) { engine::Runtime::Current().LoadScene(name); }

}  // namespace game
