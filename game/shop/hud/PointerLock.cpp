/*
 * Works out on each late update whether the pointer should be captured and changes the capture
 * only when it differs from that.
 */
#include "game/shop/hud/PointerLock.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

bool PointerLock::wantsCapture() const {
  if (!gameplay || !gameplay->activeInHierarchy() || engine::Time::timeScale() == 0.0f) return false;
  for (const auto& panel : panels)
    if (panel && panel->activeInHierarchy()) return false;
  return true;
}

void PointerLock::OnLateUpdate() {
  engine::Input& input = engine::Input::Current();
  const bool want = wantsCapture();
  if (input.isPointerCaptured() != want) input.SetPointerCaptured(want);
}

// Gives the pointer back here, because OnLateUpdate cannot release it once this component is off.
void PointerLock::OnDisable() {
  if (engine::Input::Current().isPointerCaptured()) engine::Input::Current().SetPointerCaptured(false);
}

}  // namespace game
