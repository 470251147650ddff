#pragma once
#include <string>

namespace game {

// Kinds of stock: 1-4 are packs, 5-8 boxes of packs.
enum class ItemType {
  None = 0,
  BasicPack = 1,
  RarePack = 2,
  EpicPack = 3,
  LegendaryPack = 4,
  BasicBox = 5,
  RareBox = 6,
  EpicBox = 7,
  LegendaryBox = 8,
};

inline bool IsPack(ItemType t) { return static_cast<int>(t) >= 1 && static_cast<int>(t) <= 4; }
inline bool IsBox(ItemType t) { return static_cast<int>(t) >= 5 && static_cast<int>(t) <= 8; }

// The value's own name, as in log lines: "RarePack".
std::string ItemTypeName(ItemType type);

// "Basic Pack", ..., "Unknown Item" for None.
std::string ItemDisplayName(ItemType type);

}  // namespace game
