#pragma once
// One place on a display table where a single card from the collection is put
// out for sale. The slot's own shelf holds the card's item, so a card buyer
// takes it like any stock item.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/TransformRef.h"
#include "game/catalogue/CardData.h"
#include "game/catalogue/ItemType.h"
#include "game/shared/Money.h"
#include "game/shop/model/Floor.h"

namespace engine::ui {
class Text;
}

namespace game {

class PriceTag;
class Shelf;
class TableCard;

class TableSlot : public engine::Component {
 public:
  engine::Ref<PriceTag> priceTag;
  engine::Ref<engine::ui::Text> priceTagText;
  bool isAvailable = true;
  ItemType itemType = ItemType::None;
  // A table card: carries a TableCard and an Item.
  const engine::Template* cardPrefab = nullptr;
  engine::TransformRef cardParent;
  // The card placed here last; it keeps pointing at a sold card until the
  // counter destroys it.
  engine::Ref<TableCard> tableCard;
  engine::Ref<Shelf> shelf;

  void OnStart() override;

  // Puts the card on sale here; false (and "Shelf is full") when the slot is
  // taken, in which case nothing changes.
  bool TryPlace(const CardRef& card);
  // The same for a card brought back from the kept shop: no ad, no tutorial step.
  bool PlaceKept(const CardRef& card);
  void SetAvailability(bool available);
  bool IsAvailable() const { return isAvailable; }
  bool HasItem() const;
  // Counts the placement for ad pacing; true when this one is due an ad.
  bool CheckForInterstitialAds();
  void UpdatePriceTag(Money price);

  // This slot on the scene's floor, entered on first use.
  Floor& floor() const;
  TableSlotId floorId() const;

 private:
  bool Place(const CardRef& card, bool kept);
  mutable Floor* floor_ = nullptr;
  mutable TableSlotId floorId_ = kNoId;
};

}  // namespace game
