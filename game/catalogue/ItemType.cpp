/*
 * Turns an item type into text, either as its enumerator name or as a spaced name for display.
 */
#include "game/catalogue/ItemType.h"

namespace game {

std::string ItemTypeName(ItemType type) {
  switch (type) {
    case ItemType::None: return "None";
    case ItemType::BasicPack: return "BasicPack";
    case ItemType::RarePack: return "RarePack";
    case ItemType::EpicPack: return "EpicPack";
    case ItemType::LegendaryPack: return "LegendaryPack";
    case ItemType::BasicBox: return "BasicBox";
    case ItemType::RareBox: return "RareBox";
    case ItemType::EpicBox: return "EpicBox";
    case ItemType::LegendaryBox: return "LegendaryBox";
  }
  // Reached for a value that no enumerator has: a cast 9 gives "9", where the display name would
  // be "Unknown Item".
  return std::to_string(static_cast<int>(type));
}

std::string ItemDisplayName(ItemType type) {
  switch (type) {
    case ItemType::BasicPack: return "Basic Pack";
    case ItemType::RarePack: return "Rare Pack";
    case ItemType::EpicPack: return "Epic Pack";
    case ItemType::LegendaryPack: return "Legendary Pack";
    case ItemType::BasicBox: return "Basic Box";
    case ItemType::RareBox: return "Rare Box";
    case ItemType::EpicBox: return "Epic Box";
    case ItemType::LegendaryBox: return "Legendary Box";
    // With None listed and no default, a compiler that checks switches can point out a new
    // enumerator without a name.
    case ItemType::None: break;
  }
  return "Unknown Item";
}

}  // namespace game
