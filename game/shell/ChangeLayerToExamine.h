#pragma once
#include "engine/core/Component.h"

namespace game {

// Moves its own object onto the "Examine" layer (drawn over the world by the
// overlay camera) and back.
class ChangeLayerToExamine : public engine::Component {
 public:
  int previousLayer = 0;

  void OnStart() override;
  void ChangeToExamineLayer();
  void ChangeToPreviousLayer();
};

}  // namespace game
