#pragma once
// Whether the player plays with a finger: true once a touch (not the mouse)
// has pressed the screen in this run, so instructions can name the on-screen
// controls instead of the mouse and keys.
//
//   int watch = TouchPlayer::Watch();   ...   TouchPlayer::Unwatch(watch);
#include "engine/core/RunState.h"

namespace game {

class TouchPlayer {
 public:
  static inline engine::RunValue<bool> isTouchPlayer{false};
  // Sees every new press first and claims none; returns the watch to end.
  static int Watch();
  static void Unwatch(int watch);
};

}  // namespace game
