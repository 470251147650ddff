#pragma once
// Pauses the game (time stands still) and offers resume, restart, home and
// a music switch. Escape toggles it. Both modes build it with the same frame
// (scenes/kit/PauseFrame.h).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Button;
}

namespace game {

class LoadingManager;

class PauseMenu : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> pauseMenuUI;
  engine::Ref<engine::ui::Button> resumeButton;
  engine::Ref<engine::ui::Button> homeButton;
  engine::Ref<engine::ui::Button> restartButton;
  bool isPaused = false;
  // The loading screen Home and Restart go through (the scene's HUD sets it).
  engine::Ref<LoadingManager> loadingScreen;
  // While it says so, Escape belongs to something else (seated at the
  // shop's counter, it stands the player up).
  std::function<bool()> escapeTaken;
  // The pause menu's canvas while paused: above every screen, below the ads.
  static constexpr int kPausedSortOrder = 500;

  void OnStart() override;
  void OnUpdate() override;

  void Pause();
  void Resume();
  void Home();
  void Restart();
  void ToggleBGMusic();

 private:
  LoadingManager* Loading() const;
  int sortOrderBefore_ = 0;
  void LoadThroughLoadingScreen(const std::string& sceneName);
};

}  // namespace game
