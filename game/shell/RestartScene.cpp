/*
 * Keeps a process-wide table of named reset hooks; a restart runs the non-empty ones in name order
 * before loading the current scene by its own name, while LoadTheScene loads straight away and
 * runs none.
 */
#include "game/shell/RestartScene.h"

#include <map>

#include "engine/core/Runtime.h"

namespace game {

namespace {

std::map<std::string, std::function<void()>>& ResetHooks() {
  static std::map<std::string, std::function<void()>> hooks;
  return hooks;
}

}  // namespace

void RestartScene::SetResetHook(const std::string& name, std::function<void()> reset) {
  ResetHooks()[name] = std::move(reset);
}

void RestartScene::RestartThisScene() {
  for (auto& [name, reset] : ResetHooks())
    if (reset) reset();
  engine::Runtime& runtime = engine::Runtime::Current();
  runtime.LoadScene(runtime.scene().name());
}

void RestartScene::LoadTheScene(const std::string& name) {
  engine::Runtime::Current().LoadScene(name);
}

}  // namespace game
