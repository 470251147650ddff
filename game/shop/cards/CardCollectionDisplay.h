#pragma once
// The shop's collection screen: a scrolling grid of the collected cards, less
// those lying on the display tables. Opened from a free table slot the tiles
// can be picked, and the card picked goes on sale there; opened for viewing
// only they cannot. Tiles are built only for the rows in view and reused as
// the grid scrolls, so a collection of any size opens at once.
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TransformRef.h"
#include "game/catalogue/CardData.h"

namespace engine {
class Scene;
}

namespace engine::ui {
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class TableSlot;

class CardCollectionDisplay : public engine::Component {
 public:
  // A tile: an object with a CardUI.
  const engine::Template* cardPrefab = nullptr;
  // The scrolled content the tiles go in, and the view it scrolls in.
  engine::TransformRef contentParent;
  engine::Ref<engine::ui::Widget> viewport;
  glm::vec2 cellSize{180.0f, 290.0f};
  glm::vec2 spacing{16.0f, 16.0f};
  glm::vec4 padding{14.0f, 14.0f, 14.0f, 14.0f};  // left, top, right, bottom
  // The tiles built for the rows in view, in card order.
  std::vector<engine::Ref<engine::SceneObject>> instantiatedCards;
  std::function<void(const CardRef&)> onCardSelected;
  std::function<void()> onCancelSelection;
  engine::Ref<TableSlot> tableSlot;
  // Optional: says so when the collection is empty.
  engine::Ref<engine::ui::Text> emptyText;

  // Shows the collection for the slot; null means viewing only.
  void ShowCardCollection(TableSlot* slot);
  void ShowForTableCard(TableSlot* slot) { ShowCardCollection(slot); }
  void ShowForPreviewOnly() { ShowCardCollection(nullptr); }
  void ShowCardSelection(std::function<void(const CardRef&)> onCardSelectedCallback,
                         std::function<void()> onCancelCallback);
  // Puts the card on the slot. It stays in the collection until a customer
  // pays for it.
  void SelectCard(const CardRef& card);
  void CancelSelection();
  void CloseShowCaseDisplay();

  void OnLateUpdate() override;

  // The collection less the cards lying on the scene's tables: what "My
  // cards" shows.
  static std::vector<CardRef> CardsInHand(engine::Scene& scene);

  // The cards of the last showing, in order; tiles of it that exist.
  const std::vector<CardRef>& shownCards() const { return shownCards_; }
  int tileCount() const;

 private:
  int Columns() const;
  float ContentWidth() const;
  // Builds, reuses or drops tiles so that exactly the rows in view have them.
  void FillView();

  std::vector<CardRef> shownCards_;
  std::vector<int> tileCard_;  // the card index each tile shows
  int firstShown_ = -1, lastShown_ = -1;
};

}  // namespace game
