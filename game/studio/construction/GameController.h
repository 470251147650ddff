#pragma once
// The studio's current activity. Nothing in the game reads it.
#include "engine/core/Component.h"
#include "game/studio/construction/GameMode.h"

namespace game {

class GameController : public engine::Component {
 public:
  GameMode gameMode = GameMode::HireLabor;
  void SetGameMdode(GameMode mode) { gameMode = mode; }
};

}  // namespace game
