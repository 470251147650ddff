#include "app/CardsCommand.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Random.h"
#include "game/cards/CardGenerator.h"

namespace app {

namespace {

constexpr int kMaxCards = 100000;
// There are only 100 names; enough tries to find each of them many times over.
constexpr int kMaxMixDraws = 1000000;

int Fail(std::ostream& err, const std::string& message) {
  err << "packs-pictures: " << message << "\n";
  return 2;
}

bool ParseMix(const std::string& text, std::array<int, 4>& counts) {
  std::stringstream in(text);
  std::string part;
  int i = 0;
  while (std::getline(in, part, ',')) {
    if (i >= 4 || part.empty()) return false;
    int v = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (ec != std::errc() || ptr != part.data() + part.size() || v < 0) return false;
    counts[i++] = v;
  }
  return i == 4;
}

// Prices as whole cents, so the file reads 0.19 and not 0.1899999976.
double Cents(float v) {
  return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

nlohmann::ordered_json Record(const game::CardData& c) {
  nlohmann::ordered_json j;
  j["id"] = c.id;
  j["cardName"] = c.cardName;
  j["cardType"] = static_cast<int>(c.cardType);
  j["power"] = c.power;
  j["health"] = c.health;
  j["costPrice"] = Cents(c.costPrice);
  j["sellPrice"] = Cents(c.sellPrice);
  j["marketPrice"] = Cents(c.marketPrice);
  return j;
}

}  // namespace

void AddCardsCommand(CLI::App& cli, CardsRequest& r) {
  r.command = cli.add_subcommand("cards", "Tools for the trading cards");
  r.command->require_subcommand(1);
  r.generate = r.command->add_subcommand("generate", "Print new random card records as JSON");
  auto* count = r.generate->add_option("--count", r.count, "How many cards (default 40)")
                    ->check(CLI::Range(0, kMaxCards));
  r.generate->add_option("--seed", r.seed,
                         "Seed of the draws; the same seed gives the same cards (default 1)");
  r.generate->add_option("--mix", r.mix, "Cards per rarity, common,rare,epic,legendary, each name once")
      ->excludes(count);
}

bool CardsChosen(const CardsRequest& r) {
  return r.command && r.command->parsed();
}

int RunCardsCommand(const CardsRequest& r, std::ostream& out, std::ostream& err) {
  engine::Random::InitState(r.seed);
  std::vector<game::CardRef> cards;
  if (!r.mix.empty()) {
    std::array<int, 4> wanted{};
    if (!ParseMix(r.mix, wanted))
      return Fail(err, "--mix takes four counts separated by commas, such as 16,12,8,4.");
    const int total = wanted[0] + wanted[1] + wanted[2] + wanted[3];
    if (total > 100) return Fail(err, "--mix asks for more than the 100 names there are.");
    std::set<std::string> names;
    std::array<int, 4> have{};
    for (int draws = 0; static_cast<int>(cards.size()) < total; ++draws) {
      if (draws >= kMaxMixDraws) return Fail(err, "could not draw that mix of cards with a name each.");
      game::CardRef card = game::CardGenerator::GenerateRandomCard(nullptr);
      const auto type = static_cast<size_t>(card->cardType);
      if (have[type] >= wanted[type] || names.count(card->cardName)) continue;
      ++have[type];
      names.insert(card->cardName);
      cards.push_back(card);
    }
  } else {
    for (int i = 0; i < r.count; ++i) cards.push_back(game::CardGenerator::GenerateRandomCard(nullptr));
  }
  nlohmann::ordered_json doc;
  doc["cards"] = nlohmann::ordered_json::array();
  for (const auto& c : cards) doc["cards"].push_back(Record(*c));
  out << doc.dump(2) << "\n";
  return 0;
}

}  // namespace app
