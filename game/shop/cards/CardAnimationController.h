#pragma once
// Drives the reveal of the packs waiting in the card holder: which card comes
// next, pack after pack, and the end of the opening.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/SingleInstance.h"
#include "game/catalogue/CardData.h"

namespace game {

class CardAnimator;
class CardHolder;
class CardOpenScreen;

class CardAnimationController : public engine::Component,
                                public engine::SingleInstance<CardAnimationController> {
 public:
  engine::Ref<CardAnimator> card;
  engine::Ref<CardHolder> cardHolder;
  engine::Ref<CardOpenScreen> cardOpenScreen;
  int deckCardsQuantity = 6;
  int currentIndex = 0;
  // Packs waiting in the card holder to be opened; lasts the whole run.
  static inline engine::RunValue<int> deckInHand{0};
  // The catalogue packs draw from.
  std::vector<CardRef> cardDatas;
  bool specialCardDrawn = false;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void ShowNextCard();
  // A catalogue card of this rarity, or null (with an error) when there is none.
  CardRef GetRandomCardDataWithType(CardType cardType) const;
  static CardType GetCardTypeFromItemType(ItemType itemType) {
    return game::GetCardTypeFromItemType(itemType);
  }

  // Control back to the shop: the lock released, holder and HUD shown, the
  // screen hidden.
  void EndOpening();
};

}  // namespace game
