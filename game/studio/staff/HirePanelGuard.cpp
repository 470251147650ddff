/*
 * Swallows a badly timed click by making the buttons uninteractable from the press until the
 * update after its release. The pointer watcher starts the hold and notes the release; OnUpdate
 * ends the hold and restarts the quiet time when the title changes.
 */
#include "game/studio/staff/HirePanelGuard.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

bool HirePanelGuard::isQuiet() const {
  return engine::Time::unscaledTime() < quietUntil_;
}

void HirePanelGuard::Quiet() {
  quietUntil_ = engine::Time::unscaledTime() + kQuietSeconds;
}

void HirePanelGuard::OnEnable() {
  Quiet();
  lastTitle_ = title ? title->text : "";
  if (watch_ != 0) return;
  // Presses are seen before the buttons see them, whoever takes them.
  watch_ = engine::Input::Current().AddPointerWatcher([this](const engine::PointerEvent& e) {
    if (e.phase == engine::PointerPhase::Down && isQuiet()) Hold(true);
    // Only noted here: ending the hold now would let the buttons take this very release as a
    // click.
    if ((e.phase == engine::PointerPhase::Up || e.phase == engine::PointerPhase::Cancel) && holding_)
      released_ = true;
  });
}

void HirePanelGuard::OnDisable() {
  Hold(false);
  if (watch_ != 0 && engine::Runtime::HasCurrent())
    if (auto* input = engine::Runtime::Current().Find<engine::Input>()) input->RemovePointerWatcher(watch_);
  watch_ = 0;
}

void HirePanelGuard::OnUpdate() {
  // The buttons saw the release in this frame's input, before this runs.
  if (released_) {
    released_ = false;
    Hold(false);
  }
  const std::string now = title ? title->text : "";
  if (now != lastTitle_) {
    lastTitle_ = now;
    Quiet();
  }
}

void HirePanelGuard::Hold(bool hold) {
  // A second press during a hold must not save the buttons' states again, or the disabled state
  // would be what gets restored.
  if (hold == holding_) return;
  holding_ = hold;
  if (hold) {
    wasInteractable_.clear();
    for (const auto& b : buttons) {
      // A null button still gets an entry, so both lists keep the same indexes.
      wasInteractable_.push_back(b && b->interactable);
      if (b) b->interactable = false;
    }
    return;
  }
  for (size_t i = 0; i < buttons.size() && i < wasInteractable_.size(); ++i)
    if (buttons[i]) buttons[i]->interactable = wasInteractable_[i];
}

}  // namespace game
