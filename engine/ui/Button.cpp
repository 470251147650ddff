#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine::ui {

bool Button::Press() {
  if (!isActiveAndEnabled()) {
    Log::Warning("Button '{}' is hidden; the press was ignored.", name());
    return false;
  }
  if (!interactable) {
    Log::Info("Button '{}' is not interactable; the press was ignored.", name());
    return false;
  }
  onClick.Invoke();
  return true;
}

glm::vec4 Button::stateColor() const {
  if (!interactable) return disabledColor;
  if (isPressed_) return pressedColor;
  if (isHovered_) return highlightedColor;
  return normalColor;
}

void Button::ApplyTint() {
  // Looked up late: the image may be added after the button.
  if (!targetGraphic) targetGraphic = GetComponent<Image>();
  if (Graphic* g = targetGraphic.get()) g->stateTint = stateColor();
}

void Button::OnCreate() { ApplyTint(); }

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
  isPressed_ = false;
  isHovered_ = false;
  ApplyTint();
}

// Interactable may be switched by game code at any time; keep the tint in step.
void Button::OnLateUpdate() { ApplyTint(); }

void Button::PointerPressed(const PointerEvent&) {
  isPressed_ = true;
  ApplyTint();
}

void Button::PointerReleased(const PointerEvent&) {
  isPressed_ = false;
  ApplyTint();
}

void Button::PointerClicked(const PointerEvent&) {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::HoverChanged(bool hovered) {
  isHovered_ = hovered;
  ApplyTint();
}

}  // namespace engine::ui
