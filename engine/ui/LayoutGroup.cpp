/*
 * Lays children out by rewriting their anchors, size and position. Rows and columns share one
 * path, in which axis_ selects the vector component that runs along the group. Arrange first
 * collects every size and the total length, since alignment needs the total before the first child
 * can be placed. PlaceChild collapses the anchors, so a later ChildSize returns the size set here,
 * not the one the original anchors gave.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Widget.h"

namespace engine::ui {

std::vector<Widget*> LayoutGroup::LaidOutChildren() const {
  std::vector<Widget*> out;
  for (Transform* child : transform().children()) {
    SceneObject& o = child->object();
    if (!o.activeSelf() || o.isDestroyed()) continue;
    if (auto* w = o.GetComponent<Widget>(); w && !w->ignoreLayout) out.push_back(w);
  }
  return out;
}

glm::vec2 LayoutGroup::ChildSize(const Widget& child, glm::vec2 parentSize) {
  return (child.anchorMax - child.anchorMin) * parentSize + child.sizeDelta;
}

void LayoutGroup::PlaceChild(Widget& child, glm::vec2 topLeft, glm::vec2 size) {
  child.anchorMin = child.anchorMax = {0.0f, 0.0f};
  child.sizeDelta = size;
  // The position refers to the pivot, not the corner: a left edge at 10, width 100 and pivot 0.5
  // give 60.
  child.anchoredPosition = topLeft + child.pivot * size;
}

glm::vec2 LinearLayoutGroup::ContentSize(const std::vector<Widget*>& children, glm::vec2 ownSize) {
  glm::vec2 out = ownSize;
  if (expandChildren) return out;
  int a = axis_;
  float total = a == 0 ? padding.x + padding.z : padding.y + padding.w;
  for (Widget* c : children) total += ChildSize(*c, ownSize)[a];
  // size() is unsigned, so without the empty check the subtraction would wrap to a huge number.
  if (!children.empty()) total += spacing * (children.size() - 1);
  out[a] = total;
  return out;
}

void LinearLayoutGroup::Arrange(const std::vector<Widget*>& children, glm::vec2 ownSize) {
  if (children.empty()) return;
  int a = axis_, cross = 1 - axis_;
  glm::vec2 start{padding.x, padding.y};
  glm::vec2 inner = ownSize - glm::vec2(padding.x + padding.z, padding.y + padding.w);
  float n = static_cast<float>(children.size());
  std::vector<glm::vec2> sizes;
  float total = spacing * (n - 1);
  for (Widget* c : children) {
    glm::vec2 s = ChildSize(*c, ownSize);
    // Three children in an inner length of 320 with spacing 10 get 100 each; the max stops gaps
    // longer than the group from giving negative sizes.
    if (expandChildren) s[a] = std::max(0.0f, (inner[a] - spacing * (n - 1)) / n);
    if (stretchChildren) s[cross] = inner[cross];
    sizes.push_back(s);
    total += s[a];
  }
  glm::vec2 align = AlignmentPoint(childAlignment);
  float along = start[a] + (inner[a] - total) * align[a];
  for (size_t i = 0; i < children.size(); ++i) {
    glm::vec2 topLeft;
    topLeft[a] = along;
    topLeft[cross] = start[cross] + (inner[cross] - sizes[i][cross]) * align[cross];
    PlaceChild(*children[i], topLeft, sizes[i]);
    along += sizes[i][a] + spacing;
  }
}

}  // namespace engine::ui
