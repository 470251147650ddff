/*
 * Makes random card records whose prices depend on their rarity. A weighted roll picks the rarity,
 * the rarity picks a cost range, a cost is drawn from that range, and the sell and market prices
 * follow from it. Enabling the component makes one card per available sprite and hands it to the
 * callback, if there is one.
 */
#include "game/cards/CardGenerator.h"

#include <cmath>

#include "engine/core/Random.h"

namespace game {
namespace {

constexpr const char* kFirstSyllables[10] = {"Drago", "Ele",   "Pyro",    "Aqua",  "Terra",
                                             "Volca", "Flame", "Thunder", "Frost", "Shadow"};
constexpr const char* kSecondSyllables[10] = {"rex",   "mon",  "gon",  "zard", "chomp",
                                              "quake", "lash", "fang", "bolt", "mancer"};

}  // namespace

void CardGenerator::OnEnable() {
  for (const auto& sprite : availableSprites) {
    CardRef card = GenerateRandomCard(sprite);
    if (onCardGenerated) onCardGenerated(card);
  }
}

std::string CardGenerator::GenerateRandomCardName() {
  // Each index must stay within its table of 10 syllables, so a change in a table's length needs
  // the same change here.
  const int first = engine::Random::Range(0, 10);
  const int second = engine::Random::Range(0, 10);
  return std::string(kFirstSyllables[first]) + kSecondSyllables[second];
}

CardType CardGenerator::CardTypeForRoll(float r) {
  // The tests are strict, so a roll of exactly 50 is already Rare. The shares out of 100 are 50,
  // 25, 15 and 10.
  if (r < 50) return CardType::Common;
  if (r < 75) return CardType::Rare;
  if (r < 90) return CardType::Epic;
  return CardType::Legendary;
}

CardType CardGenerator::GenerateWeightedRandomCardType() {
  return CardTypeForRoll(engine::Random::Range(0.0f, 100.0f));
}

void CardGenerator::CostRange(CardType type, float& min, float& max) {
  switch (type) {
    case CardType::Common:
      min = 0.1f, max = 1.0f;
      return;
    case CardType::Rare:
      min = 1.0f, max = 4.0f;
      return;
    case CardType::Epic:
      min = 5.0f, max = 50.0f;
      return;
    case CardType::Legendary:
      min = 100.0f, max = 300.0f;
      return;
  }
  min = 0.1f, max = 1.0f;
}

Money CardGenerator::ToWholeCents(float value) {
  // nearbyint rounds halves to even under the default rounding mode.
  const float cents = value * 100.0f;
  // An amount of 0.125 is 12.5 cents and becomes 12, while 0.375 is 37.5 cents and becomes 38.
  return Money::Cents(static_cast<int64_t>(std::nearbyint(cents)));
}

void CardGenerator::SetPricesFromCost(CardData& card, float cost) {
  // Sell and market come from the cost before it is rounded.
  const float sell = 1.5f * cost;
  // For a cost of 0.125 the market price is 25 cents; doubling the rounded cost of 12 cents would
  // give 24.
  const float market = 2.0f * cost;
  card.costPrice = ToWholeCents(cost);
  card.sellPrice = ToWholeCents(sell);
  card.marketPrice = ToWholeCents(market);
}

CardRef CardGenerator::GenerateRandomCard(std::shared_ptr<engine::Image> cardSprite) {
  auto card = std::make_shared<CardData>();
  card->cardName = GenerateRandomCardName();
  card->cardType = GenerateWeightedRandomCardType();
  card->power = engine::Random::Range(1, 101);
  card->health = engine::Random::Range(1, 101);
  card->id = engine::NewGuid();
  card->cardImage = std::move(cardSprite);
  float min = 0, max = 0;
  // The rarity has to be set by now, since it decides the range.
  CostRange(card->cardType, min, max);
  SetPricesFromCost(*card, engine::Random::Range(min, max));
  return card;
}

}  // namespace game
