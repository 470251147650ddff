#pragma once
// What interactive UI components (Button, Slider, ScrollView, Toggle) answer.
// UiSystem finds the topmost raycast-target graphic under a pointer, then
// walks up from its object to the first component that wants the press and
// the first that wants a drag: a drag that starts on a button inside a scroll
// view scrolls the view, and the button's click is then cancelled.
#include <glm/glm.hpp>

namespace engine::ui {

struct PointerEvent {
  int pointerId = 0;
  glm::vec2 position{0.0f};       // window pixels
  glm::vec2 delta{0.0f};          // window pixels since the previous event
  glm::vec2 pressPosition{0.0f};  // where the pointer went down
};

class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual bool WantsPress() const { return false; }
  virtual bool WantsDrag() const { return false; }
  virtual bool WantsScroll() const { return false; }
  virtual void PointerPressed(const PointerEvent& e) {}
  virtual void PointerReleased(const PointerEvent& e) {}
  // Released over the same target without a drag in between.
  virtual void PointerClicked(const PointerEvent& e) {}
  virtual void DragBegan(const PointerEvent& e) {}
  virtual void Dragged(const PointerEvent& e) {}
  virtual void DragEnded(const PointerEvent& e) {}
  // Wheel notches: +y up, +x right.
  virtual void Scrolled(glm::vec2 notches) {}
  virtual void HoverChanged(bool hovered) {}
};

}  // namespace engine::ui
