/*
 * Turns alignments, margins and sizes into anchor fields, and answers geometry questions from the
 * last layout. Place, Stretch and SetSize write only the anchor fields. The stored size,
 * transforms and clip stay as they were, so a query right after a change still gives the old
 * rectangle.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Widget::Place(Alignment alignment, glm::vec2 position, glm::vec2 size) {
  glm::vec2 p = AlignmentPoint(alignment);
  anchorMin = anchorMax = pivot = p;
  anchoredPosition = position;
  sizeDelta = size;
}

void Widget::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-(left + right), -(top + bottom)};
  // Uneven margins shift the centre: in a parent 400 wide, left 10 and right 30 give width 360 and
  // offset -10, so the rect spans 10 to 370.
  anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

void Widget::SetSize(glm::vec2 size) { sizeDelta = size - (anchorMax - anchorMin) * parentSize_; }

bool Widget::isLaidOut() const {
  if (!Runtime::HasCurrent()) return false;
  auto* ui = Runtime::Current().Find<UiSystem>();
  return ui && layoutStamp_ == ui->layoutStamp() && object().activeInHierarchy();
}

Rect Widget::rect() const {
  // A turned widget can have any corner outermost, so all four are measured.
  glm::vec2 corners[4] = {toWindow_.Apply({0, 0}), toWindow_.Apply({size_.x, 0}),
                          toWindow_.Apply({size_.x, size_.y}), toWindow_.Apply({0, size_.y})};
  glm::vec2 lo = corners[0], hi = corners[0];
  for (auto& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Widget::WindowToLocal(glm::vec2 window, glm::vec2& local) const {
  if (!invertible_) return false;
  local = fromWindow_.Apply(window);
  return true;
}

bool Widget::ContainsWindowPoint(glm::vec2 window) const {
  glm::vec2 local;
  // The clip is in window pixels, so it is tested before the conversion.
  if (!clip_.Contains(window) || !WindowToLocal(window, local)) return false;
  return local.x >= 0 && local.y >= 0 && local.x <= size_.x && local.y <= size_.y;
}

Canvas* Widget::canvas() const {
  Canvas* found = nullptr;
  // The walk goes on to the root, so the outermost canvas wins.
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->object().GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace engine::ui
