#include "game/studio/staff/HirePanelFold.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace game {

void HirePanelFold::OnUpdate() {
  bool any = false;
  for (const auto& p : panels) any = any || (p && p->activeSelf());
  // A panel that goes and comes back (the next kind's row) comes back open.
  if (!any && folded_) {
    folded_ = false;
    Apply();
  }
  if (tab && tab->activeSelf() != any) tab->SetActive(any);
}

void HirePanelFold::Toggle() {
  folded_ = !folded_;
  Apply();
}

void HirePanelFold::Apply() {
  if (auto* widget = GetComponent<engine::ui::Widget>())
    widget->anchoredPosition.y = folded_ ? foldDistance : 0;
  if (tabLabel) tabLabel->text = folded_ ? kUnfoldText : kFoldText;
}

}  // namespace game
