/*
 * Keeps the checkmark in step with isOn_, updating it before listeners are told of a change.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  UpdateVisuals();
  onValueChanged.Invoke(isOn_);
}

// Updates the checkmark even when the value is unchanged.
void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  UpdateVisuals();
}

void Toggle::OnCreate() { UpdateVisuals(); }

void Toggle::PointerClicked(const PointerEvent&) {
  if (interactable) SetIsOn(!isOn_);
}

void Toggle::UpdateVisuals() {
  if (Graphic* g = checkmark.get()) g->SetEnabled(isOn_);
}

}  // namespace engine::ui
