#include "game/shell/ScrollViewNormalizer.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace game {

namespace {
// The widget's size from its anchors and the parent size of the last layout;
// a widget not laid out yet counts its parent as it was last seen.
glm::vec2 SizeOf(const engine::ui::Widget& w) {
  if (w.isLaidOut()) return w.size();
  return w.sizeDelta + (w.anchorMax - w.anchorMin) * w.parentSize();
}
}  // namespace

void ScrollViewNormalizer::OnEnable() {
  NormalizeContent();
}

void ScrollViewNormalizer::NormalizeContent() {
  engine::ui::Widget* box = content.get();
  if (!scrollRect || !box) {
    engine::Log::Error("ScrollRect or Content is not assigned.");
    return;
  }
  std::vector<engine::ui::Widget*> entries;
  for (engine::Transform* child : box->transform().children())
    if (auto* w = child->object().GetComponent<engine::ui::Widget>()) entries.push_back(w);
  const int n = static_cast<int>(entries.size());
  // With no axis chosen there is nothing to normalize; sizing from (0, 0)
  // would only collapse the list.
  if (n == 0 || (!normalizeHorizontal && !normalizeVertical)) return;

  const glm::vec2 current = SizeOf(*box);
  glm::vec2 sum{0.0f};
  for (auto* e : entries) sum += SizeOf(*e);
  glm::vec2 size{0.0f};
  if (normalizeHorizontal) size = {sum.x, current.y};
  if (normalizeVertical) size = {current.x, sum.y};
  box->SetSize(size);

  const float W = size.x, H = size.y;
  for (int i = 0; i < n; ++i) {
    const float slot = static_cast<float>(i) + 0.5f;
    if (normalizeHorizontal) entries[i]->anchoredPosition.x = slot * W / n - W / 2;
    // The UI's y runs down, so the first slot at the top is the most negative.
    if (normalizeVertical) entries[i]->anchoredPosition.y = slot * H / n - H / 2;
  }
}

}  // namespace game
