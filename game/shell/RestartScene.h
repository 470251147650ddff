#pragma once
// Loads a scene at once, without the loading screen. Restarting the scene
// first lets each mode reset what a restart resets (the shop's tutorial),
// through the hook it registers.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class RestartScene : public engine::Component {
 public:
  void RestartThisScene();
  void LoadTheScene(const std::string& name);

  // One hook a name; registering a name again replaces its hook.
  static void SetResetHook(const std::string& name, std::function<void()> reset);
};

}  // namespace game
