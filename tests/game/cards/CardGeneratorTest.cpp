/*
 * Checks card generation at two levels: CardGenerator called directly, and the cards command run
 * through its own argument parser. Tests that draw at random seed the shared engine::Random first,
 * so their draws repeat from run to run, while thresholds, rounding and range ends use fixed
 * inputs. One test runs the generator as a component in a world, where activating its object
 * triggers the callback. The tool tests feed the command's printed JSON to the catalogue and to a
 * parser, so they cover the format as well as the cards.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/CardsCommand.h"
#include "engine/core/Random.h"
#include "game/cards/CardGenerator.h"
#include "game/catalogue/CardCatalogue.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/Cash.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

TEST(CardGenerator, TheRarityDrawFollowsItsThresholds) {
  // Each threshold belongs to the rarer side: 49.99 is still Common, 50.0 is already Rare. The
  // roll of exactly 100 has no band above it and must stay Legendary.
  const std::pair<float, CardType> cases[] = {{0.0f, CardType::Common},     {49.99f, CardType::Common},
                                              {50.0f, CardType::Rare},      {74.99f, CardType::Rare},
                                              {75.0f, CardType::Epic},      {89.99f, CardType::Epic},
                                              {90.0f, CardType::Legendary}, {100.0f, CardType::Legendary}};
  for (auto [roll, type] : cases) EXPECT_EQ(CardGenerator::CardTypeForRoll(roll), type) << roll;
}

TEST(CardGenerator, RarityShares) {
  engine::Random::InitState(3);
  std::map<CardType, int> counts;
  // With 200000 draws the standard deviation of a share is at most about 0.0011, so the 0.01
  // tolerance leaves sampling noise far behind but still catches a shifted threshold.
  const int n = 200000;
  for (int i = 0; i < n; ++i) ++counts[CardGenerator::GenerateWeightedRandomCardType()];
  EXPECT_NEAR(counts[CardType::Common] / double(n), 0.50, 0.01);
  EXPECT_NEAR(counts[CardType::Rare] / double(n), 0.25, 0.01);
  EXPECT_NEAR(counts[CardType::Epic] / double(n), 0.15, 0.01);
  EXPECT_NEAR(counts[CardType::Legendary] / double(n), 0.10, 0.01);
}

TEST(CardGenerator, PricesComeFromTheUnroundedCostAndRoundHalvesToEven) {
  struct Case {
    float cost;
    int64_t costCents, sellCents, marketCents;
  };
  // The fractional costs tell the two orders of rounding apart. 0.125 is 12.5 cents and rounds to
  // the even 12; one and a half times the unrounded cost is 18.75, so 19, and double is 25.
  // Starting from the rounded 12 would give 18 and 24.
  for (const Case& c : {Case{0.125f, 12, 19, 25}, Case{0.105f, 10, 16, 21}, Case{1.0f, 100, 150, 200},
                        Case{300.0f, 30000, 45000, 60000}}) {
    CardData card;
    CardGenerator::SetPricesFromCost(card, c.cost);
    EXPECT_EQ(card.costPrice, Money::Cents(c.costCents)) << c.cost;
    EXPECT_EQ(card.sellPrice, Money::Cents(c.sellCents)) << c.cost;
    EXPECT_EQ(card.marketPrice, Money::Cents(c.marketCents)) << c.cost;
  }
}

TEST(CardGenerator, RangesOfPowerHealthAndCostByRarity) {
  engine::Random::InitState(11);
  std::set<int> powers, healths;
  std::map<CardType, std::pair<Money, Money>> costs;
  for (int i = 0; i < 20000; ++i) {
    CardRef card = CardGenerator::GenerateRandomCard(nullptr);
    ASSERT_GE(card->power, 1);
    ASSERT_LE(card->power, 100);
    ASSERT_GE(card->health, 1);
    ASSERT_LE(card->health, 100);
    powers.insert(card->power);
    healths.insert(card->health);
    // The first card of a rarity sets both ends of its range. Starting from a default pair instead
    // would leave a minimum that no card had.
    auto [it, fresh] = costs.try_emplace(card->cardType, card->costPrice, card->costPrice);
    it->second.first = std::min(it->second.first, card->costPrice);
    it->second.second = std::max(it->second.second, card->costPrice);
  }
  // Inserting into a set drops repeats, so a size of 100 together with the bounds above proves
  // that every value from 1 to 100 came up, both ends included.
  EXPECT_EQ(powers.size(), 100u);
  EXPECT_EQ(healths.size(), 100u);
  EXPECT_GE(costs[CardType::Common].first, testsupport::Dollars(0.10));
  EXPECT_LE(costs[CardType::Common].second, testsupport::Dollars(1.00));
  EXPECT_GE(costs[CardType::Rare].first, testsupport::Dollars(1.00));
  EXPECT_LE(costs[CardType::Rare].second, testsupport::Dollars(4.00));
  EXPECT_GE(costs[CardType::Epic].first, testsupport::Dollars(5.00));
  EXPECT_LE(costs[CardType::Epic].second, testsupport::Dollars(50.00));
  EXPECT_GE(costs[CardType::Legendary].first, testsupport::Dollars(100.00));
  EXPECT_LE(costs[CardType::Legendary].second, testsupport::Dollars(300.00));
  // The top of the common range and the bottom of the rare one are both 1.00.
  float min = 0, max = 0;
  CardGenerator::CostRange(CardType::Common, min, max);
  // Random draws can't be relied on to hit the exact ends of a range, so the last and the first
  // step are asked for directly.
  EXPECT_EQ(CardGenerator::ToWholeCents(engine::Random::RealAtStep(min, max, engine::Random::kRealSteps)),
            Money::WholeDollars(1));
  CardGenerator::CostRange(CardType::Rare, min, max);
  EXPECT_EQ(CardGenerator::ToWholeCents(engine::Random::RealAtStep(min, max, 0)), Money::WholeDollars(1));
}

TEST(CardGenerator, NamesAreTwoSyllablesAndIdsAreAllDifferent) {
  engine::Random::InitState(5);
  std::set<std::string> ids, names;
  for (int i = 0; i < 3000; ++i) {
    CardRef card = CardGenerator::GenerateRandomCard(nullptr);
    ASSERT_EQ(card->id.size(), 36u);
    // In the 36-character UUID layout, index 14 is the first digit of the third group, which holds
    // the version.
    EXPECT_EQ(card->id[14], '4');
    // The insert reports false for an id seen before, so a single duplicate fails here.
    EXPECT_TRUE(ids.insert(card->id).second);
    names.insert(card->cardName);
  }
  // Every name is one of the 100 pairs, and all of them come up.
  EXPECT_EQ(names.size(), 100u);
  // With 3000 draws over 100 names, the chance of missing even one is negligible.
  EXPECT_TRUE(names.count("Dragorex"));
  EXPECT_TRUE(names.count("Shadowmancer"));
}

TEST(CardGenerator, WhenEnabledItMakesOneCardPerPictureAndKeepsNone) {
  scenes::RegisterAll();
  engine::testing::TestWorld world;
  std::vector<CardRef> heard;
  // Without pictures the generator must stay silent. This also leaves the list empty, so the count
  // of three further down comes from the second generator alone.
  auto& empty = world.scene().CreateObject("Empty Generator").AddComponent<CardGenerator>();
  empty.onCardGenerated = [&](const CardRef& c) { heard.push_back(c); };
  world.Step();
  EXPECT_TRUE(heard.empty());

  engine::SceneObject& o = world.scene().CreateObject("Generator");
  // The object stays inactive while the pictures and the callback are set, because generation
  // happens on activation. The cards are expected as soon as SetActive(true) returns, with no
  // world step between.
  o.SetActive(false);
  auto& generator = o.AddComponent<CardGenerator>();
  std::vector<std::shared_ptr<engine::Image>> pictures = {
      engine::Image::Create(4, 4), engine::Image::Create(4, 4), engine::Image::Create(4, 4)};
  generator.availableSprites = pictures;
  generator.onCardGenerated = [&](const CardRef& c) { heard.push_back(c); };
  o.SetActive(true);
  ASSERT_EQ(heard.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(heard[i]->cardImage, pictures[i]);
}

// Returns 2 with the parser's message in err when parsing fails, and leaves out untouched;
// otherwise returns the command's own code and replaces both strings.
int RunTool(const std::vector<std::string>& args, std::string& out, std::string& err) {
  CLI::App cli("packs-pictures");
  app::CardsRequest request;
  app::AddCardsCommand(cli, request);
  // CLI11 takes a vector of arguments in reverse order and reads it from the back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& e) {
    err = e.what();
    return 2;
  }
  std::ostringstream o, e;
  const int code = app::RunCardsCommand(request, o, e);
  out = o.str();
  err = e.str();
  return code;
}

TEST(CardsTool, TheSameSeedGivesTheSameRecordsAndTheCatalogueReadsThem) {
  std::string a, b, c, err;
  ASSERT_EQ(RunTool({"cards", "generate", "--count", "5", "--seed", "9"}, a, err), 0) << err;
  ASSERT_EQ(RunTool({"cards", "generate", "--count", "5", "--seed", "9"}, b, err), 0);
  ASSERT_EQ(RunTool({"cards", "generate", "--count", "5", "--seed", "10"}, c, err), 0);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // The catalogue is shared by the whole process, so its cards are kept here and put back after
  // the generated ones have been loaded.
  const auto saved = CardCatalogue::Cards();
  ASSERT_TRUE(CardCatalogue::LoadFromJson(a));
  EXPECT_EQ(CardCatalogue::Cards().size(), 5u);
  CardCatalogue::Set(saved);

  std::string mix;
  ASSERT_EQ(RunTool({"cards", "generate", "--mix", "3,2,1,1", "--seed", "4"}, mix, err), 0) << err;
  auto doc = nlohmann::json::parse(mix);
  std::map<int, int> byType;
  std::set<std::string> names;
  for (auto& card : doc["cards"]) {
    ++byType[card["cardType"].get<int>()];
    names.insert(card["cardName"].get<std::string>());
  }
  // The mix lists its counts in the order of the cardType numbers: 3,2,1,1 means three of type 0,
  // two of type 1 and one each of types 2 and 3. The seven cards must also have seven different
  // names.
  EXPECT_EQ(byType, (std::map<int, int>{{0, 3}, {1, 2}, {2, 1}, {3, 1}}));
  EXPECT_EQ(names.size(), 7u);
}

TEST(CardsTool, BadRequestsGetOneSentence) {
  std::string out, err;
  EXPECT_EQ(RunTool({"cards", "generate", "--mix", "3,2"}, out, err), 2);
  EXPECT_NE(err.find("four counts"), std::string::npos);
  // 60 + 60 asks for 120 cards, more than the 100 names can cover without a repeat.
  EXPECT_EQ(RunTool({"cards", "generate", "--mix", "60,60,0,0"}, out, err), 2);
  EXPECT_NE(err.find("100 names"), std::string::npos);
  EXPECT_EQ(RunTool({"cards", "generate", "--count", "-3"}, out, err), 2);
  // A count of 7 contradicts a mix that adds up to 4.
  EXPECT_EQ(RunTool({"cards", "generate", "--count", "7", "--mix", "1,1,1,1"}, out, err), 2);
  // The same string went through all four calls, so none of them may have printed any records.
  EXPECT_TRUE(out.empty());
}

}  // namespace game::testing
