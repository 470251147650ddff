/*
 * Gives each rarity its name and each item type the rarity it stands for.
 */
#include "game/catalogue/CardData.h"

namespace game {

const char* CardTypeName(CardType type) {
  switch (type) {
    case CardType::Common: return "Common";
    case CardType::Rare: return "Rare";
    case CardType::Epic: return "Epic";
    case CardType::Legendary: return "Legendary";
  }
  return "Common";
}

CardType GetCardTypeFromItemType(ItemType type) {
  switch (type) {
    case ItemType::RarePack: return CardType::Rare;
    case ItemType::EpicPack: return CardType::Epic;
    case ItemType::LegendaryPack: return CardType::Legendary;
    // BasicPack ends here too, so a Common result does not tell a basic pack from a box.
    default: return CardType::Common;
  }
}

}  // namespace game
