#include "game/shop/cards/CardCollectionDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/cards/CardUI.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/tables/TableCard.h"
#include "game/shop/tables/TableSlot.h"

namespace game {

std::vector<CardRef> CardCollectionDisplay::CardsInHand(engine::Scene& scene) {
  std::vector<CardRef> cards = PlayerPrefManager::GetPurchasedCards();
  // Cards out on the tables are still the player's, but not in hand.
  for (TableCard* onTable : scene.FindObjectsOfType<TableCard>()) {
    if (!onTable->cardData || onTable->object().isDestroyed()) continue;
    auto it = std::find(cards.begin(), cards.end(), onTable->cardData);
    if (it != cards.end()) cards.erase(it);
  }
  return cards;
}

void CardCollectionDisplay::ShowCardCollection(TableSlot* slot) {
  tableSlot = slot;
  shownCards_ = CardsInHand(scene());
  if (emptyText) emptyText->object().SetActive(shownCards_.empty());

  for (auto& tile : instantiatedCards)
    if (tile) scene().Destroy(*tile);
  instantiatedCards.clear();
  tileCard_.clear();
  firstShown_ = lastShown_ = -1;
  if (!cardPrefab || !*cardPrefab || !contentParent) return;

  // The content is as tall as all the rows; it starts scrolled to the top.
  if (auto* content = contentParent->object().GetComponent<engine::ui::Widget>()) {
    const int rows = (static_cast<int>(shownCards_.size()) + Columns() - 1) / Columns();
    const float height = padding.y + padding.w + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    content->sizeDelta.y = height;
    content->anchoredPosition.y = 0;
  }
  FillView();
}

float CardCollectionDisplay::ContentWidth() const {
  float width = 0;
  if (auto* content = contentParent ? contentParent->object().GetComponent<engine::ui::Widget>() : nullptr)
    width = content->isLaidOut() ? content->size().x : content->sizeDelta.x;
  if (width <= 0 && viewport) width = viewport->isLaidOut() ? viewport->size().x : viewport->sizeDelta.x;
  return width;
}

int CardCollectionDisplay::Columns() const {
  const float usable = ContentWidth() - padding.x - padding.z + spacing.x;
  return std::max(1, static_cast<int>(std::floor(usable / (cellSize.x + spacing.x))));
}

void CardCollectionDisplay::OnLateUpdate() {
  if (contentParent) FillView();
}

void CardCollectionDisplay::FillView() {
  auto* content = contentParent->object().GetComponent<engine::ui::Widget>();
  const int count = static_cast<int>(shownCards_.size());
  const int columns = Columns();
  const float rowHeight = cellSize.y + spacing.y;
  // The columns stand centred in the row, not against its left edge.
  const float rowWidth = columns * (cellSize.x + spacing.x) - spacing.x;
  const float left = padding.x + std::max(0.0f, (ContentWidth() - padding.x - padding.z - rowWidth) / 2);
  // The content moves up as the view scrolls down.
  const float top = content ? -content->anchoredPosition.y : 0.0f;
  float viewHeight = 0;
  if (viewport) viewHeight = viewport->isLaidOut() ? viewport->size().y : viewport->sizeDelta.y;
  if (viewHeight <= 0) viewHeight = rowHeight * 3;
  const int firstRow = std::max(0, static_cast<int>(std::floor((top - padding.y) / rowHeight)));
  const int lastRow = static_cast<int>(std::floor((top + viewHeight - padding.y) / rowHeight));
  const int first = std::min(count, firstRow * columns);
  const int last = std::min(count, (lastRow + 1) * columns);  // one past
  if (first == firstShown_ && last == lastShown_) return;
  firstShown_ = first;
  lastShown_ = last;

  // Tiles whose card is still in view keep it; the others are reused for
  // the cards that came into view, and what is left over goes.
  std::vector<int> freeTiles;
  std::vector<bool> covered(static_cast<size_t>(last - first), false);
  for (size_t t = 0; t < instantiatedCards.size(); ++t) {
    const int card = tileCard_[t];
    if (card >= first && card < last && instantiatedCards[t])
      covered[static_cast<size_t>(card - first)] = true;
    else
      freeTiles.push_back(static_cast<int>(t));
  }
  for (int card = first; card < last; ++card) {
    if (covered[static_cast<size_t>(card - first)]) continue;
    int t;
    if (!freeTiles.empty()) {
      t = freeTiles.back();
      freeTiles.pop_back();
    } else {
      engine::SceneObject& tile =
          scene().Spawn(*cardPrefab, contentParent->position(), glm::quat(1, 0, 0, 0), contentParent.get());
      instantiatedCards.emplace_back(tile);
      tileCard_.push_back(-1);
      t = static_cast<int>(instantiatedCards.size()) - 1;
      if (CardUI* ui = tile.GetComponent<CardUI>(); ui && ui->cardButton) {
        engine::Ref<CardUI> self = *ui;
        ui->cardButton->onClick.AddListener([this, self] {
          if (self) SelectCard(self->cardData);
        });
      }
    }
    tileCard_[t] = card;
    engine::SceneObject& tile = *instantiatedCards[t];
    if (auto* w = tile.GetComponent<engine::ui::Widget>()) {
      const int row = card / columns, column = card % columns;
      w->Place(engine::ui::Alignment::TopLeft,
               {left + column * (cellSize.x + spacing.x), padding.y + row * rowHeight}, cellSize);
    }
    if (CardUI* ui = tile.GetComponent<CardUI>()) {
      ui->SetCardData(shownCards_[card]);
      if (ui->cardButton) ui->cardButton->object().SetActive(tableSlot.get() != nullptr);
    }
  }
  // Drop the unused tiles, highest first so the indices stay right.
  std::sort(freeTiles.rbegin(), freeTiles.rend());
  for (int t : freeTiles) {
    if (instantiatedCards[t]) scene().Destroy(*instantiatedCards[t]);
    instantiatedCards.erase(instantiatedCards.begin() + t);
    tileCard_.erase(tileCard_.begin() + t);
  }
  // Tiles in card order, as the screen reads.
  std::vector<size_t> order(instantiatedCards.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return tileCard_[a] < tileCard_[b]; });
  std::vector<engine::Ref<engine::SceneObject>> tiles;
  std::vector<int> cards;
  for (size_t i : order) {
    tiles.push_back(instantiatedCards[i]);
    cards.push_back(tileCard_[i]);
  }
  instantiatedCards = std::move(tiles);
  tileCard_ = std::move(cards);
}

void CardCollectionDisplay::ShowCardSelection(std::function<void(const CardRef&)> onCardSelectedCallback,
                                              std::function<void()> onCancelCallback) {
  object().SetActive(true);
  onCardSelected = std::move(onCardSelectedCallback);
  onCancelSelection = std::move(onCancelCallback);
}

void CardCollectionDisplay::SelectCard(const CardRef& card) {
  // A slot that refused the card ("Shelf is full") changes nothing. A card
  // laid out stays in the collection until a customer pays for it, so
  // leaving the shop by any way loses no card.
  if (tableSlot) tableSlot->TryPlace(card);
  if (onCardSelected) onCardSelected(card);
  if (PlayerInteraction* player = PlayerInteraction::In(scene())) player->ShowCrosshair(true);
  object().SetActive(false);
}

void CardCollectionDisplay::CancelSelection() {
  if (!onCancelSelection) return;
  onCancelSelection();
  object().SetActive(false);
}

void CardCollectionDisplay::CloseShowCaseDisplay() {
  object().SetActive(false);
  // The crosshair was hidden when the screen opened.
  if (PlayerInteraction* player = PlayerInteraction::In(scene())) player->ShowCrosshair(true);
}

int CardCollectionDisplay::tileCount() const {
  int n = 0;
  for (const auto& tile : instantiatedCards)
    if (tile && !tile->isDestroyed()) ++n;
  return n;
}

}  // namespace game
