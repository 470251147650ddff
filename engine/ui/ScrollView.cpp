#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

Widget* ScrollView::View() const {
  if (Widget* v = viewport.get()) return v;
  return GetComponent<Widget>();
}

void ScrollView::OnCreate() {
  if (Widget* v = View()) v->clipsChildren = true;
}

bool ScrollView::Measure(glm::vec2& offset, glm::vec2& range) const {
  Widget* view = View();
  Widget* c = content.get();
  if (!view || !c) return false;
  // Set up before the first frame was drawn: lay out now rather than ignore the call.
  if (!view->isLaidOut() || !c->isLaidOut()) UiSystem::Get().Layout();
  if (!view->isLaidOut() || !c->isLaidOut()) return false;
  glm::vec2 origin;
  if (!view->WindowToLocal(c->toWindow().Apply({0.0f, 0.0f}), origin)) return false;
  float viewScale = view->toWindow().ScaleX();
  glm::vec2 contentSize = c->size() * (viewScale > 0 ? c->toWindow().ScaleX() / viewScale : 1.0f);
  offset = origin;
  range = glm::max(contentSize - view->size(), glm::vec2(0.0f));
  return true;
}

// Entries removed since the last frame may have left a gap at the end.
void ScrollView::OnLateUpdate() {
  // Only for a view that is on screen; a lone one is not laid out every frame for this.
  if (Widget* v = View(); v && v->isLaidOut()) ScrollBy({0.0f, 0.0f});
}

void ScrollView::ScrollBy(glm::vec2 delta) {
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  glm::vec2 offset, range;
  Widget* c = content.get();
  if (!c || !Measure(offset, range)) return;
  glm::vec2 target = glm::clamp(offset + delta, -range, glm::vec2(0.0f));
  // A content left out of range (it shrank) is pulled back even without movement.
  glm::vec2 moved = target - offset;
  if (moved == glm::vec2(0.0f)) return;
  c->anchoredPosition += moved;
  UiSystem::Get().Layout();
  onValueChanged.Invoke(normalizedPosition());
}

glm::vec2 ScrollView::normalizedPosition() const {
  glm::vec2 offset, range;
  if (!Measure(offset, range)) return {0.0f, 0.0f};
  return {range.x > 0 ? -offset.x / range.x : 0.0f, range.y > 0 ? -offset.y / range.y : 0.0f};
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
  glm::vec2 offset, range;
  if (!Measure(offset, range)) return;
  glm::vec2 target = -glm::clamp(position, glm::vec2(0.0f), glm::vec2(1.0f)) * range;
  ScrollBy(target - offset);
}

void ScrollView::Dragged(const PointerEvent& e) {
  Widget* view = View();
  float scale = view ? view->toWindow().ScaleX() : 1.0f;
  if (scale <= 0) return;
  ScrollBy(e.delta / scale);
}

void ScrollView::Scrolled(glm::vec2 notches) {
  glm::vec2 delta{-notches.x, notches.y};
  // A plain wheel moves a view that only scrolls sideways.
  if (horizontal && !vertical && delta.x == 0) delta.x = notches.y;
  ScrollBy(delta * scrollSensitivity);
}

}  // namespace engine::ui
