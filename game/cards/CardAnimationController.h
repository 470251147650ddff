#pragma once
// Drives the reveal of the packs waiting in the card holder.
#include "engine/core/RunState.h"

namespace game {

class CardAnimationController {
 public:
  // Packs waiting in the card holder to be opened; lasts the whole run.
  static inline engine::RunValue<int> deckInHand{0};
};

}  // namespace game
