/*
 * Keeps a value inside a range and mirrors it in the anchors of the fill and the handle. Each
 * change of the value goes through Set, which clamps, rounds, snaps and redraws before it may
 * notify. The setters used from code call it silently; presses and drags reach it through
 * FollowPointer, SlideNormalized and Slide, which notify.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Widget.h"

namespace engine::ui {

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed range still works: from 10 to 0, the value 7.5
  // gives -2.5 / -10 = 0.25.
  if (maxValue_ == minValue_) return 0.0f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, false);
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, false);
}

// Both ends are in place before the value is clamped, so it is never squeezed into a half-updated
// range.
void Slider::SetRange(float min, float max) {
  minValue_ = min;
  maxValue_ = max;
  Set(value_, false);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, false);
}

void Slider::SetStep(float step) {
  step_ = std::isfinite(step) && step > 0 ? step : 0.0f;
  Set(value_, false);
}

void Slider::SetValue(float v) {
  Set(v, false);
}

void Slider::Slide(float v) {
  Set(v, true);
}

void Slider::SlideNormalized(float n) {
  Slide(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  // NaN would survive the clamp and never equal value_, so it becomes the lower end.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  // Rounding may step past a bound that is not a whole number; never outside the range.
  if (wholeNumbers_) v = std::clamp(std::round(v), lo, hi);
  // Steps count from the lower end, and the upper end is exempt. With 2.0 to 2.6 in steps of 0.25,
  // 2.4 is 1.6 steps, rounds to 2 and gives 2.5, while 2.6 stays 2.6.
  if (step_ > 0 && v < hi) {
    const double steps = std::round((static_cast<double>(v) - lo) / step_);
    v = std::clamp(static_cast<float>(lo + steps * step_), lo, hi);
  }
  // The range may have changed around an unchanged value, so the anchors are still refreshed, but
  // listeners hear nothing.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::OnCreate() {
  Set(value_, false);
}

Widget* Slider::Track() const {
  if (Widget* h = handleRect.get())
    if (Transform* p = h->transform().parent())
      if (auto* w = p->object().GetComponent<Widget>()) return w;
  if (Widget* f = fillRect.get())
    if (Transform* p = f->transform().parent())
      if (auto* w = p->object().GetComponent<Widget>()) return w;
  return GetComponent<Widget>();
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  // Screen y grows downwards, so a bottom-to-top slider fills from anchor 1.
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
  int axis = horizontal ? 0 : 1;
  if (Widget* f = fillRect.get()) {
    // At n = 0.25 a reversed fill spans 0.75 to 1 and a normal one 0 to 0.25.
    f->anchorMin[axis] = reversed ? 1.0f - n : 0.0f;
    f->anchorMax[axis] = reversed ? 1.0f : n;
  }
  if (Widget* h = handleRect.get()) h->anchorMin[axis] = h->anchorMax[axis] = reversed ? 1.0f - n : n;
}

void Slider::FollowPointer(glm::vec2 window) {
  if (!interactable) return;
  Widget* track = Track();
  glm::vec2 local;
  if (!track || !track->WindowToLocal(window, local)) return;
  glm::vec2 size = track->size();
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  float length = horizontal ? size.x : size.y;
  if (length <= 0) return;
  float n = (horizontal ? local.x : local.y) / length;
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop) n = 1.0f - n;
  SlideNormalized(n);
}

void Slider::PointerPressed(const PointerEvent& e) {
  FollowPointer(e.position);
}
void Slider::Dragged(const PointerEvent& e) {
  FollowPointer(e.position);
}

}  // namespace engine::ui
