#include "game/shell/PlayerPrefManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "game/cards/CardCatalogue.h"

namespace game {

void PlayerPrefManager::SetCash(float amount) {
  engine::Store().SetFloat(CashKey, amount);
  engine::Store().Flush();
}
float PlayerPrefManager::GetCash() { return engine::Store().GetFloat(CashKey, 0.0f); }
void PlayerPrefManager::AddCash(float amount) { SetCash(GetCash() + amount); }
void PlayerPrefManager::SubtractCash(float amount) { SetCash(GetCash() - amount); }

void PlayerPrefManager::SetIsTutorialPlayed(int v) {
  engine::Store().SetInt(TutorialKey, v);
  engine::Store().Flush();
}
int PlayerPrefManager::GetIsTutorialPlayed() { return engine::Store().GetInt(TutorialKey, 0); }
void PlayerPrefManager::SetIsShopTutorialPlayed(int v) {
  engine::Store().SetInt(SnopTutorialKey, v);
  engine::Store().Flush();
}
int PlayerPrefManager::GetIsShopTutorialPlayed() { return engine::Store().GetInt(SnopTutorialKey, 0); }

void PlayerPrefManager::SetServedCustomer(float amount) {
  engine::Store().SetFloat(ServedCustomerKey, amount);
  engine::Store().Flush();
}
float PlayerPrefManager::GetServedCustomer() { return engine::Store().GetFloat(ServedCustomerKey, 0.0f); }

std::string PlayerPrefManager::EncodeCards(const std::vector<CardRef>& cards) {
  // Written by hand: with thousands of cards this runs on every change.
  std::string out = "{\"cards\":[";
  out.reserve(out.size() + cards.size() * 48);
  for (size_t i = 0; i < cards.size(); ++i) {
    if (i) out += ',';
    out += "{\"id\":";
    out += nlohmann::json(cards[i] ? cards[i]->id : std::string()).dump();
    out += '}';
  }
  out += "]}";
  return out;
}

std::vector<CardRef> PlayerPrefManager::DecodeCards(const std::string& text) {
  std::vector<CardRef> cards;
  if (text.empty()) return cards;
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("cards") || !doc["cards"].is_array()) {
    engine::Log::Warning("The stored card collection is not valid; it reads as empty");
    return cards;
  }
  for (auto& element : doc["cards"]) {
    std::string id;
    if (element.is_object() && element.contains("id") && element["id"].is_string())
      id = element["id"].get<std::string>();
    CardRef card = id.empty() ? nullptr : CardCatalogue::FindById(id);
    if (!card) {
      engine::Log::Warning("A stored card ({}) is not in the catalogue; skipped", id.empty() ? "no id" : id);
      continue;
    }
    cards.push_back(std::move(card));
  }
  return cards;
}

std::vector<CardRef> PlayerPrefManager::GetPurchasedCards() {
  return DecodeCards(engine::Store().GetString(PurchasedCardsKey, ""));
}

void PlayerPrefManager::EnsureLoaded() {
  if (purchasedCardsLoaded) return;
  purchasedCards = GetPurchasedCards();
  purchasedCardsLoaded = true;
}

void PlayerPrefManager::SavePurchasedCards() {
  engine::Store().SetString(PurchasedCardsKey, EncodeCards(purchasedCards.get()));
  engine::Store().Flush();
}

void PlayerPrefManager::AddPurchasedCard(const CardRef& card) {
  EnsureLoaded();
  purchasedCards->push_back(card);
  SavePurchasedCards();
}

void PlayerPrefManager::RemovePurchasedCard(const CardRef& card) {
  EnsureLoaded();
  auto& list = purchasedCards.get();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == card) {
      list.erase(it);
      break;
    }
  SavePurchasedCards();
}

}  // namespace game
