#pragma once
// Switched on by the cutscene on its last frame: tells the controller it is over.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CutsceneController;

class EndCut : public engine::Component {
 public:
  engine::Ref<CutsceneController> cutsceneController;

  void OnEnable() override;
};

}  // namespace game
