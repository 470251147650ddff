#pragma once
// Loads a scene at once, without the loading screen.
#include <string>

#include "engine/core/Component.h"

namespace game {

class RestartScene : public engine::Component {
 public:
  void RestartThisScene();
  void LoadTheScene(const std::string& name);
};

}  // namespace game
