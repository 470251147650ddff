#pragma once
// A slider over [minValue, maxValue]. Pressing the track jumps to that point
// and dragging follows the pointer. onValueChanged tells of the player's moves
// only: it fires once for each actual change made by a press, a drag or
// Slide, never for a range or value set from code, so a panel filling its
// slider never runs its own change handler.
//
//   slider->SetRange(2.0f, 2.6f);
//   slider->SetValue(2.0f);
//   slider->onValueChanged.AddListener([this](float v) { OnSellPriceSliderChanged(v); });
//
// The slider shows its value by moving the anchors of fillRect (which grows
// from the start) and handleRect (which sits at the value) inside their parents;
// the pointer is measured against the handle's parent (else the fill's, else
// the slider's own rect).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

class Widget;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerTarget {
 public:
  Event<float> onValueChanged;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<Widget> fillRect;
  Ref<Widget> handleRect;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  float step() const { return step_; }
  float value() const { return value_; }
  float normalizedValue() const;

  // Set from code: each keeps the value inside the range, silently.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetRange(float min, float max);
  void SetWholeNumbers(bool on);
  // Values go in steps of `step` up from the minimum (0: any value); the
  // maximum stays reachable when it is not on a step. A price slider steps by 0.01.
  void SetStep(float step);
  void SetValue(float v);

  // The player's move (what a press or drag does; scripts and the bot play
  // through it): clamps, and fires onValueChanged if the value changed.
  void Slide(float v);
  void SlideNormalized(float n);

  void OnCreate() override;

  bool WantsPress() const override { return isActiveAndEnabled(); }
  bool WantsDrag() const override { return isActiveAndEnabled(); }
  void PointerPressed(const PointerEvent& e) override;
  void Dragged(const PointerEvent& e) override;

 private:
  void Set(float v, bool notify);
  void FollowPointer(glm::vec2 window);
  void UpdateVisuals();
  Widget* Track() const;

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float step_ = 0.0f;
  float value_ = 0.0f;
};

}  // namespace engine::ui
