#pragma once
// One trading card. Records are made once (by the catalogue or the generator)
// and shared by reference: two records are the same card only if they are the
// same record.
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "game/catalogue/CardType.h"
#include "game/shared/Money.h"
#include "game/catalogue/ItemType.h"

namespace game {

struct CardData {
  std::string cardName;
  int power = 1;
  int health = 1;
  std::shared_ptr<engine::Image> cardImage;
  Money sellPrice;
  Money marketPrice;
  Money costPrice;
  CardType cardType = CardType::Common;
  std::string id;

  const std::string& ToString() const { return cardName; }
};

using CardRef = std::shared_ptr<const CardData>;

// The rarity a pack guarantees; Common for anything that is not a pack.
CardType GetCardTypeFromItemType(ItemType type);

}  // namespace game
