/*
 * Shows a text for kSeconds, then empties it.
 */
#include "game/shop/hud/NoticeLine.h"

#include "engine/ui/Text.h"

namespace game {

void NoticeLine::OnDisable() {
  if (showing_) Clear();
}

void NoticeLine::Show(const std::string& text) {
  if (auto* label = GetComponent<engine::ui::Text>()) label->text = text;
  showing_ = true;
  // If a second line follows within the time, the first timer compares 1 with 2 and leaves the
  // newer line alone.
  const int shown = ++shown_;
  Invoke(kSeconds, [this, shown] {
    if (shown == shown_) Clear();
  });
}

void NoticeLine::Clear() {
  showing_ = false;
  if (auto* label = GetComponent<engine::ui::Text>()) label->text.clear();
}

}  // namespace game
