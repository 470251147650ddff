#pragma once
// Opens a scene with a short cutscene: the gameplay controls and props are
// hidden while it plays, and come back (or the next scene loads) when its
// EndCut object is switched on.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class CutsceneController : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> gameplayCanvas;
  std::vector<engine::Ref<engine::SceneObject>> gameplayProps;
  engine::Ref<engine::SceneObject> cutscene;
  std::string sceneName;
  bool skipTutorial = false;
  std::string thisScene;

  void OnStart() override;

  void StartCutscene();
  void OnCutsceneComplete();
  void RestartThisScene();

  bool isPlaying() const { return playing_; }

 private:
  bool playing_ = false;
};

}  // namespace game
