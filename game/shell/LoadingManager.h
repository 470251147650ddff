#pragma once
// The loading screen: loads a scene in the background and keeps the screen
// up for at least five seconds, the bar filling with load progress times
// elapsed time.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Slider;
}

namespace game {

class LoadingManager : public engine::Component {
 public:
  static constexpr float kMinimumSeconds = 5.0f;

  engine::Ref<engine::SceneObject> loadingScreen;
  engine::Ref<engine::ui::Slider> progressBar;
  bool isSplash = false;
  std::string sceneName = "Menu";

  void OnStart() override;

  void LoadScene(const std::string& name);
  engine::Routine LoadAsync(std::string name);

  bool isLoading() const { return isLoading_; }

  // The movie encoder is warmed up once a run, by the first loading screen.
  static inline engine::RunValue<bool> encoderWarmed{false};

 private:
  bool isLoading_ = false;
};

}  // namespace game
