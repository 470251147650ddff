/*
 * Shows the player's purchased cards as tiles and lets one be put into a table slot.
 * ShowCardCollection rebuilds the tiles and remembers the slot; ShowCardSelection opens the screen
 * and stores the callbacks. A tile's click leads to SelectCard, which tries the slot, reports the
 * choice and closes the screen.
 */
#include "game/cards/CardCollectionDisplay.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/cards/CardUI.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/hud/HUDHandler.h"
#include "game/shop/tables/TableSlot.h"

namespace game {

// Without a slot the cards are for viewing only and their buttons are hidden. The old tiles go and
// the empty message is updated even if no new tiles can be spawned.
void CardCollectionDisplay::ShowCardCollection(TableSlot* slot) {
  tableSlot = slot;
  for (auto& tile : instantiatedCards)
    if (tile) scene().Destroy(*tile);
  instantiatedCards.clear();

  const std::vector<CardRef> cards = PlayerPrefManager::GetPurchasedCards();
  if (emptyText) emptyText->object().SetActive(cards.empty());
  if (!cardPrefab || !*cardPrefab || !contentParent) return;
  for (const CardRef& card : cards) {
    engine::SceneObject& tile =
        scene().Spawn(*cardPrefab, contentParent->position(), glm::quat(1, 0, 0, 0), contentParent.get());
    instantiatedCards.emplace_back(tile);
    CardUI* ui = tile.GetComponent<CardUI>();
    if (!ui) continue;
    ui->SetCardData(card);
    if (!ui->cardButton) continue;
    ui->cardButton->object().SetActive(slot != nullptr);
    // The card is captured by value because the list it comes from ends with this method.
    if (slot) ui->cardButton->onClick.AddListener([this, card] { SelectCard(card); });
  }
}

void CardCollectionDisplay::ShowCardSelection(std::function<void(const CardRef&)> onCardSelectedCallback,
                                              std::function<void()> onCancelCallback) {
  object().SetActive(true);
  onCardSelected = std::move(onCardSelectedCallback);
  onCancelSelection = std::move(onCancelCallback);
}

void CardCollectionDisplay::SelectCard(const CardRef& card) {
  // A slot that refused the card ("Shelf is full") must not cost the player it.
  const bool placed = tableSlot && tableSlot->TryPlace(card);
  // The callback hears of the choice even when the slot refused the card, and runs before a placed
  // card leaves the purchased ones.
  if (onCardSelected) onCardSelected(card);
  if (placed) PlayerPrefManager::RemovePurchasedCard(card);
  if (HUDHandler::Instance && HUDHandler::Instance->playerInteraction)
    HUDHandler::Instance->playerInteraction->ShowCrosshair(true);
  object().SetActive(false);
}

void CardCollectionDisplay::CancelSelection() {
  // With no cancel callback the screen stays open.
  if (!onCancelSelection) return;
  onCancelSelection();
  object().SetActive(false);
}

void CardCollectionDisplay::CloseShowCaseDisplay() {
  object().SetActive(false);
  // The crosshair was hidden when the screen opened.
  if (HUDHandler::Instance && HUDHandler::Instance->playerInteraction)
    HUDHandler::Instance->playerInteraction->ShowCrosshair(true);
}

// Skips tiles that were destroyed elsewhere but are still listed.
int CardCollectionDisplay::tileCount() const {
  int n = 0;
  for (const auto& tile : instantiatedCards)
    if (tile && !tile->isDestroyed()) ++n;
  return n;
}

}  // namespace game
