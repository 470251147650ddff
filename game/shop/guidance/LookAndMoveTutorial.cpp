/*
 * Each frame, while a shop tutorial exists, reads the look and walk axes and raises the matching
 * static step flags. It never lowers them, so one frame of nonzero input is enough.
 */
#include "game/shop/guidance/LookAndMoveTutorial.h"

#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "game/shop/guidance/StoreTutorialManager.h"

namespace game {

void LookAndMoveTutorial::OnUpdate() {
  if (!StoreTutorialManager::Instance) return;
  if (engine::Input::GetAxis(engine::Axis::MouseX) != 0.0f ||
      engine::Input::GetAxis(engine::Axis::MouseY) != 0.0f)
    StoreTutorialManager::isLookAround = true;
  // Through the touch controls: a hidden joystick is no walking.
  if (engine::TouchControls::GetAxis("Horizontal") != 0.0f ||
      engine::TouchControls::GetAxis("Vertical") != 0.0f)
    StoreTutorialManager::isMoveAround = true;
}

}  // namespace game
