/*
 * Turns an item type into its display name, which Item::UpdateName also gives the scene object.
 */
#include "game/shop/floor/ItemType.h"

namespace game {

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
    // None and values outside the enum share the fallback name after the switch.
    case ItemType::None: break;
  }
  return "Unknown Item";
}

}  // namespace game
