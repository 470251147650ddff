/*
 * Registers a pointer consumer that raises the run-wide touch flag on a press whose id lies below
 * the mouse's, and returns false so the press stays unclaimed.
 */
#include "game/shell/TouchPlayer.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace game {

int TouchPlayer::Watch() {
  return engine::Input::Current().AddPointerConsumer(
      [](const engine::PointerEvent& e) {
        if (e.phase == engine::PointerPhase::Down && e.pointerId < engine::Touch::kMouseFingerId)
          isTouchPlayer = true;
        return false;
      },
      -1000);
}

void TouchPlayer::Unwatch(int watch) {
  // 0 stands for no watch, and the runtime may already be gone when an owner is destroyed.
  if (watch == 0 || !engine::Runtime::HasCurrent()) return;
  if (auto* input = engine::Runtime::Current().Find<engine::Input>()) input->RemovePointerConsumer(watch);
}

}  // namespace game
