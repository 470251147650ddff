#pragma once
// Tells the shop tutorial when the player first looks around and first walks.
#include "engine/core/Component.h"

namespace game {

class LookAndMoveTutorial : public engine::Component {
 public:
  void OnUpdate() override;
};

}  // namespace game
