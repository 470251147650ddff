#include "game/shell/PointerLock.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/Ads.h"

namespace game {

bool IsWorldCovered() {
  if (ModalPanel::coveringCount > 0) return true;
  if (!engine::Runtime::HasCurrent()) return false;
  auto* ads = engine::Runtime::Current().Find<engine::AdsFacility>();
  return ads && ads->shownAd();
}

bool PointerLock::wantsCapture() const {
  if (engine::Time::timeScale() == 0.0f) return false;
  // Holding Tab frees the pointer for the HUD's own buttons (skip, my cards).
  if (engine::Input::GetKey(engine::Key::Tab)) return false;
  // A full-screen ad has its own close control.
  if (auto* ads = engine::Runtime::Current().Find<engine::AdsFacility>(); ads && ads->shownAd()) return false;
  return ModalPanel::shownCount == 0;
}

void PointerLock::OnLateUpdate() {
  engine::Input& input = engine::Input::Current();
  const bool want = wantsCapture();
  if (input.isPointerCaptured() != want) input.SetPointerCaptured(want);
}

void PointerLock::OnDisable() {
  if (engine::Input::Current().isPointerCaptured()) engine::Input::Current().SetPointerCaptured(false);
}

}  // namespace game
