#pragma once

namespace game {

// A card's rarity; also the index of its rarity frame.
enum class CardType { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

const char* CardTypeName(CardType type);

}  // namespace game
