#pragma once
// A button: a click invokes onClick. It tints its target image (by default
// the Image on its own object) with the colour of its state. A button that is
// not interactable still takes the pointer (nothing behind it sees the tap)
// but does not click.
//
//   ui::Find<ui::Button>(scene, "Menu/Play")->onClick.AddListener([] { ... });
//   button->Press();   // a scripted click, as a tap would do it
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

class Graphic;

class Button : public Component, public PointerTarget {
 public:
  Event<> onClick;
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // null: the Image on this object
  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Clicks if the button is shown, enabled and interactable; false (and a log line) otherwise.
  bool Press();
  bool isPressed() const { return isPressed_; }
  bool isHighlighted() const { return isHovered_; }
  glm::vec4 stateColor() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

  bool WantsPress() const override { return isActiveAndEnabled(); }
  void PointerPressed(const PointerEvent& e) override;
  void PointerReleased(const PointerEvent& e) override;
  void PointerClicked(const PointerEvent& e) override;
  void HoverChanged(bool hovered) override;

 private:
  void ApplyTint();
  bool isPressed_ = false;
  bool isHovered_ = false;
};

}  // namespace engine::ui
