/*
 * On start, draws one record at random from its own list and hands it to the preview; without a
 * preview or any cards it only logs an error.
 */
#include "game/cards/CardDataController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/cards/CardPreview.h"

namespace game {

void CardDataController::OnStart() {
  if (!cardPreview) {
    engine::Log::Error("CardPreview component is not assigned.");
    return;
  }
  if (availableCards.empty()) {
    engine::Log::Error("No available cards in the availableCards array.");
    return;
  }
  cardPreview->ShowCardData(
      availableCards[engine::Random::Range(0, static_cast<int>(availableCards.size()))]);
}

}  // namespace game
