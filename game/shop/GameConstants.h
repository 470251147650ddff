#pragma once
// Values the shop's classes share for the whole run; loading a scene does not
// reset them.
#include "engine/core/RunState.h"

namespace game {

class GameConstants {
 public:
  // While false the player's view is not examined for things to act on.
  static inline engine::RunValue<bool> isPlayerCanInteract{true};
  static inline engine::RunValue<int> totalCustomerServed{0};
  static inline engine::RunValue<int> totalCardPlaced{0};
};

}  // namespace game
