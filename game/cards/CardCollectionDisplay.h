#pragma once
// The shop's collection screen: a scrolling grid with one tile per collected
// card. Opened from a free table slot the tiles can be picked, and the card
// picked goes on sale there; opened for viewing only they cannot.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TransformRef.h"
#include "game/cards/CardData.h"

namespace engine::ui {
class Text;
}

namespace game {

class TableSlot;

class CardCollectionDisplay : public engine::Component {
 public:
  // A tile: an object with a CardUI.
  const engine::Template* cardPrefab = nullptr;
  engine::TransformRef contentParent;
  std::vector<engine::Ref<engine::SceneObject>> instantiatedCards;
  std::function<void(const CardRef&)> onCardSelected;
  std::function<void()> onCancelSelection;
  engine::Ref<TableSlot> tableSlot;
  // Optional: says so when the collection is empty.
  engine::Ref<engine::ui::Text> emptyText;

  // Rebuilds the tiles for the slot; null means viewing only.
  void ShowCardCollection(TableSlot* slot);
  void ShowForTableCard(TableSlot* slot) { ShowCardCollection(slot); }
  void ShowForPreviewOnly() { ShowCardCollection(nullptr); }
  void ShowCardSelection(std::function<void(const CardRef&)> onCardSelectedCallback,
                         std::function<void()> onCancelCallback);
  // Puts the card on the slot; it leaves the collection only if the slot took it.
  void SelectCard(const CardRef& card);
  void CancelSelection();
  void CloseShowCaseDisplay();

  // Tiles of the last showing that still exist.
  int tileCount() const;
};

}  // namespace game
