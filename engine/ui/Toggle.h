#pragma once
// An on/off switch: a click flips isOn and shows or hides its checkmark.
// onValueChanged fires once per actual change.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

class Graphic;

class Toggle : public Component, public PointerTarget {
 public:
  Event<bool> onValueChanged;
  bool interactable = true;
  Ref<Graphic> checkmark;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnCreate() override;
  bool WantsPress() const override { return isActiveAndEnabled(); }
  void PointerClicked(const PointerEvent& e) override;

 private:
  void UpdateVisuals();
  bool isOn_ = false;
};

}  // namespace engine::ui
