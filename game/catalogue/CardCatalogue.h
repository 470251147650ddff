#pragma once
// The authored cards that packs yield, shared by the whole run. The stored
// collection refers to these records by id, so the catalogue is loaded before
// anything reads the collection.
#include <string>
#include <string_view>
#include <vector>

#include "game/catalogue/CardData.h"

namespace game {

class CardCatalogue {
 public:
  static const std::vector<CardRef>& Cards();
  static void Set(std::vector<CardRef> cards);
  // Reads records from JSON text {"cards":[{...}]}; false (with an error
  // logged, the catalogue unchanged) when the text is not a valid catalogue.
  static bool LoadFromJson(std::string_view text);
  static bool LoadFromFile(const std::string& path);
  static CardRef FindById(std::string_view id);
};

}  // namespace game
