#pragma once
// A scrolling view: its content (a child widget, usually anchored to the top
// of the view) is dragged by the pointer or moved by the wheel, kept so that
// it never leaves a gap at either end, and clipped to the viewport.
//
//   auto& view = ui::CreateScrollView(parent, "Cards");
//   ui::CreateText(view.content->transform(), "Row", "...");
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

namespace engine::ui {

class Widget;

class ScrollView : public Component, public PointerTarget {
 public:
  Ref<Widget> content;
  Ref<Widget> viewport;  // null: this object's own widget
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 60.0f;  // canvas units per wheel notch
  // Fires with normalizedPosition whenever the content moves.
  Event<glm::vec2> onValueChanged;

  // 0 at the start (left / top) to 1 at the end (right / bottom), per axis.
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  // Moves the content by canvas units (positive: content moves right / down), clamped.
  void ScrollBy(glm::vec2 delta);

  void OnCreate() override;
  void OnLateUpdate() override;

  bool WantsDrag() const override { return isActiveAndEnabled(); }
  bool WantsScroll() const override { return isActiveAndEnabled(); }
  void Dragged(const PointerEvent& e) override;
  void Scrolled(glm::vec2 notches) override;

 private:
  Widget* View() const;
  // Content's top-left corner in the viewport's frame, and the room it can move.
  bool Measure(glm::vec2& offset, glm::vec2& range) const;
};

}  // namespace engine::ui
