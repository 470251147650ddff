/*
 * Draws random card records and prints them as one JSON document. The request is filled by the
 * command line; RunCardsCommand seeds the shared random generator, collects cards either by plain
 * count or by a mix per rarity, and turns each into a record. Nothing is printed until all cards
 * are drawn, so a refusal leaves the output empty. Refusals go through Fail, which gives exit code
 * 2.
 */
#include "app/CardsCommand.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <vector>

#include "app/CommandNumbers.h"
#include "engine/core/Random.h"
#include "game/cards/CardGenerator.h"

namespace app {

namespace {

constexpr int kMaxCards = 100000;
constexpr int kNames = 100;
// There are only 100 names; enough tries to find each of them many times over.
constexpr int kMaxMixDraws = 1000000;

int Fail(std::ostream& err, const std::string& message) {
  err << "packs-pictures: " << message << "\n";
  return 2;
}

// "16,12,8,4": four counts, each within what the names allow.
bool ParseMix(const std::string& text, std::array<int, 4>& counts, std::string& error) {
  // Starts with one empty part, so three commas make four parts. An empty place is kept: "16,,8,4"
  // still has four parts, and its second is left to ReadWhole to judge.
  std::vector<std::string> parts{""};
  for (char c : text) {
    if (c == ',')
      parts.emplace_back();
    else
      parts.back().push_back(c);
  }
  if (parts.size() != 4) {
    error = fmt::format("--mix takes four counts separated by commas, such as 16,12,8,4, not '{}'", text);
    return false;
  }
  // Each count is held to 0 to 100, so the sum the caller makes is at most 400 and cannot
  // overflow.
  for (size_t i = 0; i < 4; ++i) {
    auto v = ReadWhole("each count of --mix", parts[i], 0, kNames, error);
    if (!v) return false;
    counts[i] = static_cast<int>(*v);
  }
  return true;
}

// ordered_json writes the keys in the order they are set here. The card type goes out as its
// number and the prices in dollars.
nlohmann::ordered_json Record(const game::CardData& c) {
  nlohmann::ordered_json j;
  j["id"] = c.id;
  j["cardName"] = c.cardName;
  j["cardType"] = static_cast<int>(c.cardType);
  j["power"] = c.power;
  j["health"] = c.health;
  j["costPrice"] = c.costPrice.Dollars();
  j["sellPrice"] = c.sellPrice.Dollars();
  j["marketPrice"] = c.marketPrice.Dollars();
  return j;
}

}  // namespace

void AddCardsCommand(CLI::App& cli, CardsRequest& r) {
  r.command = cli.add_subcommand("cards", "Tools for the trading cards");
  // "cards" alone is a parse error; one subcommand must follow.
  r.command->require_subcommand(1);
  r.generate = r.command->add_subcommand("generate", "Print new random card records as JSON");
  auto* count =
      r.generate->add_option("--count", r.count, "How many cards, 0 to 100000 (default 40)")->type_name("N");
  r.generate
      ->add_option("--seed", r.seed, "Seed of the draws; the same seed gives the same cards (default 1)")
      ->type_name("N");
  r.generate->add_option("--mix", r.mix, "Cards per rarity, common,rare,epic,legendary, each name once")
      ->type_name("C,R,E,L")
      ->excludes(count);
  // What it does not take reaches the program, which names the flag and the command.
  r.command->fallthrough();
  r.generate->fallthrough();
}

bool CardsChosen(const CardsRequest& r) {
  return r.command && r.command->parsed();
}

int RunCardsCommand(const CardsRequest& r, std::ostream& out, std::ostream& err) {
  // Must come before the first draw, or the same seed would not give the same cards.
  engine::Random::InitState(r.seed);
  std::vector<game::CardRef> cards;
  if (!r.mix.empty()) {
    std::array<int, 4> wanted{};
    std::string error;
    if (!ParseMix(r.mix, wanted, error)) return Fail(err, error + ".");
    const int total = wanted[0] + wanted[1] + wanted[2] + wanted[3];
    if (total > kNames) return Fail(err, "--mix asks for more than the 100 names there are.");
    std::set<std::string> names;
    std::array<int, 4> have{};
    // Draws until the mix is full, throwing away cards that do not fit. draws counts the rejected
    // ones too, so a mix that cannot be met ends at kMaxMixDraws instead of looping for good. A
    // mix of 0,0,0,0 draws nothing.
    for (int draws = 0; static_cast<int>(cards.size()) < total; ++draws) {
      if (draws >= kMaxMixDraws) return Fail(err, "could not draw that mix of cards with a name each.");
      game::CardRef card = game::CardGenerator::GenerateRandomCard(nullptr);
      // The type's number indexes both arrays, so the order of the counts in --mix has to match
      // the order of the card types, and there can be no type beyond 3.
      const auto type = static_cast<size_t>(card->cardType);
      // With a mix of 2,1,0,0, a second rare card is dropped because have[1] is already 1; a
      // repeated name is dropped even where its rarity still has room.
      if (have[type] >= wanted[type] || names.count(card->cardName)) continue;
      ++have[type];
      names.insert(card->cardName);
      cards.push_back(card);
    }
  } else {
    std::string error;
    auto count = ReadWhole("--count", r.count, 0, kMaxCards, error);
    if (!count) return Fail(err, error + ".");
    // No name check on this path, so --count may go beyond the 100 names and repeat them.
    for (int64_t i = 0; i < *count; ++i) cards.push_back(game::CardGenerator::GenerateRandomCard(nullptr));
  }
  nlohmann::ordered_json doc;
  // Set as an array up front, so --count 0 prints an empty list and not a missing or null entry.
  doc["cards"] = nlohmann::ordered_json::array();
  for (const auto& c : cards) doc["cards"].push_back(Record(*c));
  out << doc.dump(2) << "\n";
  return 0;
}

}  // namespace app
