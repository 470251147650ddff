#pragma once
// A single card laid out for sale on a display-table slot: shows the card and
// carries the item a card buyer takes to the counter.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/catalogue/CardData.h"

namespace engine {
class MeshRenderer;
}
namespace engine::ui {
class Text;
}

namespace game {

class Item;

class TableCard : public engine::Component {
 public:
  CardRef cardData;
  // Each optional.
  engine::Ref<engine::ui::Text> cardNameText, powerText, healthText, priceText;
  // The face that shows the card's picture.
  engine::Ref<engine::MeshRenderer> cardImage;
  engine::Ref<Item> item;
  // One face per rarity, indexed by CardType.
  std::vector<engine::Ref<engine::SceneObject>> cardPrefabs;

  void PlaceCard(const CardRef& card);
  bool HasItem() const { return cardData != nullptr; }
  void UpdateCardUI();
  void ClearCardUI();
};

}  // namespace game
