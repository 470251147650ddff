/*
 * Keeps the player's progress in the key-value store. Plain numbers go straight to the store and
 * come back with zero as the default, while the card collection is decoded once a run into a list
 * in memory, changed there and written back whole as JSON. Stored entries that match no catalogue
 * card travel beside that list and are appended again at each save. Adding and removing a card
 * therefore load first, then change the list, then save.
 */
#include "game/shell/PlayerPrefManager.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "game/catalogue/CardCatalogue.h"

namespace game {

void PlayerPrefManager::StoreCash(Money amount) {
  engine::Store().SetDouble(CashKey, amount.Dollars());
  engine::Store().Flush();
}
Money PlayerPrefManager::GetCash() {
  return Money::FromDollars(engine::Store().GetDouble(CashKey, 0.0));
}

void PlayerPrefManager::SetIsTutorialPlayed(int v) {
  engine::Store().SetInt(TutorialKey, v);
  engine::Store().Flush();
}
int PlayerPrefManager::GetIsTutorialPlayed() {
  return engine::Store().GetInt(TutorialKey, 0);
}
void PlayerPrefManager::SetIsShopTutorialPlayed(int v) {
  engine::Store().SetInt(SnopTutorialKey, v);
  engine::Store().Flush();
}
int PlayerPrefManager::GetIsShopTutorialPlayed() {
  return engine::Store().GetInt(SnopTutorialKey, 0);
}

void PlayerPrefManager::SetServedCustomer(float amount) {
  engine::Store().SetFloat(ServedCustomerKey, amount);
  engine::Store().Flush();
}
float PlayerPrefManager::GetServedCustomer() {
  return engine::Store().GetFloat(ServedCustomerKey, 0.0f);
}

// Stores the count as given, without comparing it to the stored one.
void PlayerPrefManager::SetRecordingCount(int count) {
  engine::Store().SetInt(RecordingCountKey, count);
  engine::Store().Flush();
}
int PlayerPrefManager::GetRecordingCount() {
  return engine::Store().GetInt(RecordingCountKey, 0);
}

namespace {
// JSON string escaping; ids are UTF-8 and pass through as they are.
void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  // The cast matters where char is signed: a UTF-8 byte of 0x80 or more would turn negative, pass
  // for a control character and be escaped.
  const bool plain = std::none_of(text.begin(), text.end(), [](char ch) {
    return ch == '"' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20;
  });
  if (plain) {
    out += text;
    out += '"';
    return;
  }
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      static const char* kHex = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += ch;
    }
  }
  out += '"';
}
}  // namespace

std::string PlayerPrefManager::EncodeCards(const std::vector<CardRef>& cards,
                                           const std::vector<std::string>& unread) {
  // Written by hand: with thousands of cards this runs on every change.
  std::string out = "{\"cards\":[";
  // Reserves the output in one go. The 2 is for the closing brackets; the 10 is the nine
  // characters around an id plus a comma, so the id "abc" counts 13. Escaped ids may need more,
  // and the string then grows by itself.
  size_t length = out.size() + 2;
  for (auto& card : cards) length += 10 + (card ? card->id.size() : 0);
  for (auto& entry : unread) length += entry.size() + 1;
  out.reserve(length);
  for (size_t i = 0; i < cards.size(); ++i) {
    if (i) out += ',';
    out += "{\"id\":";
    // A null card is written with an empty id, which keeps its place in the JSON; DecodeCards
    // treats such an entry as unread.
    AppendJsonString(out, cards[i] ? cards[i]->id : std::string());
    out += '}';
  }
  for (size_t i = 0; i < unread.size(); ++i) {
    // The first unread entry needs a comma only when cards were written before it. Entries are
    // already JSON text, so they go in without escaping.
    if (i || !cards.empty()) out += ',';
    out += unread[i];
  }
  out += "]}";
  return out;
}

std::vector<CardRef> PlayerPrefManager::DecodeCards(const std::string& text,
                                                    std::vector<std::string>* unread) {
  std::vector<CardRef> cards;
  // Nothing stored yet is a normal start, so it gives an empty list without the warning below.
  if (text.empty()) return cards;
  // With exceptions turned off, bad text yields a discarded value, which the next check catches.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("cards") || !doc["cards"].is_array()) {
    engine::Log::Warning("The stored card collection is not valid; it reads as empty");
    return cards;
  }
  // The keys are views into the cards' own ids, so those strings must stay in place while the map
  // is in use.
  std::unordered_map<std::string_view, CardRef> byId;
  for (auto& card : CardCatalogue::Cards()) byId.emplace(card->id, card);  // the first record of an id wins
  cards.reserve(doc["cards"].size());
  // One line for all the skipped cards: a catalogue that failed to load would
  // otherwise write one per card.
  int skipped = 0;
  std::vector<std::string> examples;
  bool moreIds = false;
  for (auto& element : doc["cards"]) {
    // Stays null when the element is not an object, has no id, or has one that is not a string;
    // all of these are handled as unread.
    const std::string* id = nullptr;
    if (element.is_object()) {
      auto it = element.find("id");
      if (it != element.end() && it->is_string()) id = it->get_ptr<const std::string*>();
    }
    auto found = id && !id->empty() ? byId.find(*id) : byId.end();
    if (found == byId.end()) {
      ++skipped;
      // The whole element is kept, not just its id, so other fields it carries survive the next
      // save.
      if (unread) unread->push_back(element.dump());
      std::string name = id && !id->empty() ? *id : "no id";
      // Names up to five distinct ids. Skipped ids a, a and b are counted as 3 but listed as "a,
      // b"; a sixth distinct id only adds the dots.
      if (std::find(examples.begin(), examples.end(), name) == examples.end()) {
        if (examples.size() < 5)
          examples.push_back(std::move(name));
        else
          moreIds = true;
      }
      continue;
    }
    cards.push_back(found->second);
  }
  if (skipped > 0)
    engine::Log::Warning("{} stored card{} not in the catalogue; kept as stored ({}{})", skipped,
                         skipped == 1 ? " is" : "s are", fmt::join(examples, ", "), moreIds ? ", ..." : "");
  return cards;
}

// Hands out the live list, not a snapshot: a later add or remove changes it and can invalidate
// iterators held by the caller.
const std::vector<CardRef>& PlayerPrefManager::GetPurchasedCards() {
  EnsureLoaded();
  return purchasedCards.get();
}

void PlayerPrefManager::EnsureLoaded() {
  // A flag tells whether loading was done, since an empty list is also a valid collection.
  if (purchasedCardsLoaded) return;
  // Once a run, so the warning about unknown cards is written once.
  unreadCards->clear();
  // DecodeCards appends to the unread list, which is why it is cleared first.
  purchasedCards = DecodeCards(engine::Store().GetString(PurchasedCardsKey, ""), &unreadCards.get());
  purchasedCardsLoaded = true;
}

// Writes what memory holds and does not load, so EnsureLoaded must have run before; otherwise the
// empty starting list would replace the stored cards.
void PlayerPrefManager::SavePurchasedCards() {
  engine::Store().SetString(PurchasedCardsKey, EncodeCards(purchasedCards.get(), unreadCards.get()));
  engine::Store().Flush();
}

void PlayerPrefManager::AddPurchasedCard(const CardRef& card) {
  EnsureLoaded();
  purchasedCards->push_back(card);
  SavePurchasedCards();
}

// Takes out the first match only, so of three equal cards two remain. With no match the list is
// saved as it was.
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
