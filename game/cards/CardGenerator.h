#pragma once
// Makes new random card records by fixed rules: a weighted rarity, a name of
// two syllables, power and health, and prices that follow the rarity. The
// game plays with the authored catalogue; the records made here are for
// building one (see `packs-pictures cards generate`).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Image.h"
#include "game/catalogue/CardData.h"

namespace game {

class CardGenerator : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Image>> availableSprites;
  // Hears of each card made when the component is enabled (none are kept).
  std::function<void(const CardRef&)> onCardGenerated;

  void OnEnable() override;

  static CardRef GenerateRandomCard(std::shared_ptr<engine::Image> cardSprite);
  static CardType GenerateWeightedRandomCardType();
  static std::string GenerateRandomCardName();

  // The rarity of a draw r in [0, 100]: below 50 Common, below 75 Rare,
  // below 90 Epic, else Legendary.
  static CardType CardTypeForRoll(float r);
  // Sets cost, sell (1.5x) and market (2x) from an unrounded cost, each then
  // brought to whole cents with halves to even.
  static void SetPricesFromCost(CardData& card, float cost);
  static Money ToWholeCents(float value);
  // The cost range of a rarity, both ends included.
  static void CostRange(CardType type, float& min, float& max);
};

}  // namespace game
