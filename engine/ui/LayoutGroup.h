#pragma once
// The base of layout groups: a group places its children (active ones with a
// Widget, except those with ignoreLayout) inside its own rect each time the
// UI is laid out, overriding their anchors, positions and sizes. With
// fitToContent the group also resizes its own widget to hold them, which is
// what a scroll view's content wants.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {

class Widget;

class LayoutGroup : public Component {
 public:
  glm::vec4 padding{0.0f};  // left, top, right, bottom
  Alignment childAlignment = Alignment::TopLeft;
  bool fitToContent = false;

  std::vector<Widget*> LaidOutChildren() const;
  // Size needed for the children, padding included; an axis that does not
  // depend on the children keeps ownSize.
  virtual glm::vec2 ContentSize(const std::vector<Widget*>& children, glm::vec2 ownSize) = 0;
  virtual void Arrange(const std::vector<Widget*>& children, glm::vec2 ownSize) = 0;

 protected:
  // A child's size as its anchors and sizeDelta give it inside a parent of this size.
  static glm::vec2 ChildSize(const Widget& child, glm::vec2 parentSize);
  // Pins the child's top-left corner at this point with this size.
  static void PlaceChild(Widget& child, glm::vec2 topLeft, glm::vec2 size);
};

// Children in a row (horizontal) or a column (vertical), with spacing between them.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  // Children take the group's whole inner height (row) or width (column).
  bool stretchChildren = false;
  // Children share the group's inner length equally.
  bool expandChildren = false;

  glm::vec2 ContentSize(const std::vector<Widget*>& children, glm::vec2 ownSize) override;
  void Arrange(const std::vector<Widget*>& children, glm::vec2 ownSize) override;

 protected:
  explicit LinearLayoutGroup(int axis) : axis_(axis) {}

 private:
  int axis_;  // 0 row, 1 column
};

}  // namespace engine::ui
