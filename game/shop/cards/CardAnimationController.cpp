#include "game/shop/cards/CardAnimationController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/shop/GameConstants.h"
#include "game/shop/cards/CardAnimator.h"
#include "game/shop/cards/CardOpenScreen.h"
#include "game/shop/floor/CardHolder.h"
#include "game/shop/floor/Item.h"
#include "game/shop/model/ShopModel.h"

namespace game {

void CardAnimationController::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void CardAnimationController::OnDestroy() {
  ReleaseInstance(this);
}

void CardAnimationController::OnStart() {
  // A shop scene starts with an empty holder. Packs counted, or an opening
  // begun, in a scene that was left are gone with it, and so is the reason
  // for the lock: otherwise the player could never look at anything again.
  const bool holderEmpty = !(cardHolder && cardHolder->HasItem());
  if (holderEmpty && (deckInHand > 0 || !GameConstants::isPlayerCanInteract)) {
    engine::Log::Info("Packs left unopened in an earlier scene are dropped.");
    deckInHand = 0;
    GameConstants::isPlayerCanInteract = true;
  }
  // Idle until a pack is opened.
  object().SetActive(false);
}

CardRef CardAnimationController::GetRandomCardDataWithType(CardType cardType) const {
  std::vector<const CardRef*> matching;
  for (const auto& c : cardDatas)
    if (c && c->cardType == cardType) matching.push_back(&c);
  if (matching.empty()) {
    engine::Log::Error("No cards available for the type: {}", CardTypeName(cardType));
    return nullptr;
  }
  return *matching[engine::Random::Range(0, static_cast<int>(matching.size()))];
}

void CardAnimationController::ShowNextCard() {
  // Cards the catalogue cannot supply are skipped; the pack still counts them.
  while (currentIndex < deckCardsQuantity) {
    CardRef next;
    if (!specialCardDrawn) {
      Item* pack = cardHolder ? cardHolder->GetItem() : nullptr;
      next = GetRandomCardDataWithType(GetCardTypeFromItemType(pack ? pack->type : ItemType::None));
      if (cardHolder) cardHolder->DestroyItemInCardHolder();
      specialCardDrawn = true;
    } else {
      next = GetRandomCardDataWithType(CardType::Common);
    }
    ++currentIndex;
    if (!next || !card) continue;
    card->object().SetActive(true);
    card->SetCardData(next);
    card->FlipCardAndShowNext();
    return;
  }
  if (deckInHand > 0 && cardOpenScreen) {
    cardOpenScreen->StartOpenDeck();
    return;
  }
  EndOpening();
}

void CardAnimationController::EndOpening() {
  GameConstants::isPlayerCanInteract = true;
  if (cardHolder) cardHolder->object().SetActive(true);
  // The HUD back and the ad answer the floor.
  ShopModel::Of(scene()).floor.EndOpening();
  object().SetActive(false);
}

}  // namespace game
