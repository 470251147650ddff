/*
 * Checks late in each frame whether the tutorial's current step is among lowSteps, and lays out
 * the card and its text only when the answer changes. Without a tutorial the step counts as -1.
 */
#include "game/shop/guidance/TutorialCardPlace.h"

#include <algorithm>

#include "game/shop/guidance/StoreTutorialManager.h"

namespace game {

void TutorialCardPlace::OnEnable() {
  // Matches neither 0 nor 1, so the call below lays the card out afresh.
  shownLow_ = -1;
  OnLateUpdate();
}

void TutorialCardPlace::OnLateUpdate() {
  const StoreTutorialManager* tutorial = StoreTutorialManager::Instance;
  PlaceFor(tutorial ? tutorial->currentStepIndex : -1);
}

void TutorialCardPlace::PlaceFor(int step) {
  const int low = std::find(lowSteps.begin(), lowSteps.end(), step) != lowSteps.end() ? 1 : 0;
  if (low == shownLow_) return;
  shownLow_ = low;
  const Place& at = low ? this->low : top;
  if (auto* card = GetComponent<engine::ui::Widget>()) card->Place(at.alignment, at.position, at.size);
  if (text) text->Place(engine::ui::Alignment::TopLeft, at.textPosition, at.textSize);
}

}  // namespace game
