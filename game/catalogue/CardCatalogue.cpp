/*
 * Holds one list of card records for the whole process and fills it from JSON. The file loader
 * reads the full text and passes it to the JSON loader, which builds a separate list and installs
 * it once every record has been read. Lookups by id scan the installed list from the start.
 */
#include "game/catalogue/CardCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace game {
namespace {
std::vector<CardRef>& Storage() {
  // Built on first use, so it is ready even for a caller that runs during static initialisation.
  static std::vector<CardRef> cards;
  return cards;
}
}  // namespace

const std::vector<CardRef>& CardCatalogue::Cards() {
  return Storage();
}

void CardCatalogue::Set(std::vector<CardRef> cards) {
  Storage() = std::move(cards);
}

bool CardCatalogue::LoadFromJson(std::string_view text) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // tested next.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("cards") || !doc["cards"].is_array()) {
    engine::Log::Error("The card catalogue is not valid JSON with a \"cards\" list");
    return false;
  }
  std::vector<CardRef> cards;
  // A missing key or a value of the wrong kind throws, so one bad record rejects the whole text.
  try {
    for (auto& c : doc["cards"]) {
      auto card = std::make_shared<CardData>();
      card->id = c.at("id").get<std::string>();
      card->cardName = c.at("cardName").get<std::string>();
      card->power = c.at("power").get<int>();
      card->health = c.at("health").get<int>();
      card->costPrice = Money::FromDollars(c.at("costPrice").get<double>());
      card->sellPrice = Money::FromDollars(c.at("sellPrice").get<double>());
      card->marketPrice = Money::FromDollars(c.at("marketPrice").get<double>());
      int type = c.at("cardType").get<int>();
      if (type < 0 || type > 3) throw std::out_of_range("cardType");
      card->cardType = static_cast<CardType>(type);
      cards.push_back(std::move(card));
    }
  } catch (const std::exception& e) {
    engine::Log::Error("The card catalogue has a bad record: {}", e.what());
    return false;
  }
  Set(std::move(cards));
  return true;
}

bool CardCatalogue::LoadFromFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    engine::Log::Error("Cannot read the card catalogue {}", path);
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return LoadFromJson(buffer.str());
}

CardRef CardCatalogue::FindById(std::string_view id) {
  // If an id occurs twice, the earlier record is returned.
  for (auto& c : Storage())
    if (c->id == id) return c;
  return nullptr;
}

}  // namespace game
