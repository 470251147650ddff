/*
 * Checks what the player's stored preferences give back: cash, tutorial flags, served customers
 * and purchased cards. Cards are stored as JSON entries with an id, and a read turns known ids
 * into the catalogue's own records, so the catalogue is set before a world reads them. Cash is
 * taken from the store on each change, whereas the card list, once in use, is kept by the manager
 * and written out whole. Text planted in the store therefore has to go in before a world's first
 * card call.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/services/KeyValueStore.h"
#include "game/catalogue/CardCatalogue.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/GameConstants.h"
#include "tests/support/Cash.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::testing::TestWorld;

TestWorld::Options InFolder(const std::filesystem::path& folder) {
  TestWorld::Options options;
  options.dataDir = folder;
  return options;
}

CardRef MakeCard(const std::string& id, const std::string& name) {
  auto card = std::make_shared<CardData>();
  card->id = id;
  card->cardName = name;
  return card;
}

// Holds no world, since several tests start more than one or choose the data folder. The catalogue
// is set through a static call, so TearDown empties it to keep one test's cards out of the next.
class PlayerPrefManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dragon = MakeCard("c-dragon", "Dragon");
    knight = MakeCard("c-knight", "Knight");
    wizard = MakeCard("c-wizard", "Wizard");
    CardCatalogue::Set({dragon, knight, wizard});
  }
  void TearDown() override { CardCatalogue::Set({}); }

  static std::vector<std::string> Ids(const std::vector<CardRef>& cards) {
    std::vector<std::string> ids;
    for (auto& c : cards) ids.push_back(c->id);
    return ids;
  }
  // Reads the raw text, where Ids shows what the game gets. parse throws on an empty or broken
  // value, and at and get throw on an entry without a string id, so this suits only collections
  // whose entries all have one.
  static std::vector<std::string> StoredIds() {
    auto doc = nlohmann::json::parse(engine::Store().GetString(PlayerPrefManager::PurchasedCardsKey, ""));
    std::vector<std::string> ids;
    for (auto& e : doc.at("cards")) ids.push_back(e.at("id").get<std::string>());
    return ids;
  }

  CardRef dragon, knight, wizard;
};

TEST_F(PlayerPrefManagerTest, FirstRunReadsDefaults) {
  TestWorld world;
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(0.0f));
  EXPECT_EQ(PlayerPrefManager::GetIsTutorialPlayed(), 0);
  EXPECT_EQ(PlayerPrefManager::GetIsShopTutorialPlayed(), 0);
  EXPECT_EQ(PlayerPrefManager::GetServedCustomer(), 0.0f);
  EXPECT_TRUE(PlayerPrefManager::GetPurchasedCards().empty());
  EXPECT_EQ(engine::Store().GetInt("RecordingCount", 0), 0);
  EXPECT_TRUE(GameConstants::isPlayerCanInteract);
  EXPECT_EQ(GameConstants::totalCustomerServed, 0);
  EXPECT_EQ(GameConstants::totalCardPlaced, 0);
  // Reading writes nothing.
  EXPECT_TRUE(engine::Store().Keys().empty());
}

TEST_F(PlayerPrefManagerTest, KeysAreStoredUnderTheirNamesAndKinds) {
  TestWorld world;
  testsupport::SetCash(12.5f);
  PlayerPrefManager::SetIsTutorialPlayed(1);
  PlayerPrefManager::SetIsShopTutorialPlayed(1);
  PlayerPrefManager::SetServedCustomer(3);
  PlayerPrefManager::AddPurchasedCard(dragon);
  auto& store = engine::Store();
  EXPECT_EQ(store.KindOf("PlayerCash"), engine::StoreKind::Float);
  EXPECT_EQ(store.KindOf("Tutorial"), engine::StoreKind::Int);
  EXPECT_EQ(store.KindOf("ShopTutorial"), engine::StoreKind::Int);
  EXPECT_EQ(store.KindOf("ServedCustomer"), engine::StoreKind::Float);
  EXPECT_EQ(store.KindOf("PurchasedCards"), engine::StoreKind::String);
  EXPECT_EQ(store.GetFloat("PlayerCash"), 12.5f);
  EXPECT_EQ(store.GetString("PurchasedCards"), R"({"cards":[{"id":"c-dragon"}]})");
  EXPECT_EQ(store.Keys().size(), 5u);
}

TEST_F(PlayerPrefManagerTest, CashArithmeticWorksOnTheStoredBalance) {
  struct Case {
    const char* what;
    float start, add, subtract, expected;
  } cases[] = {
      {"plain add", 10.0f, 5.5f, 0.0f, 15.5f},
      {"negative allowed", 20.0f, 0.0f, 30.0f, -10.0f},
      {"coins reward", 0.25f, 50.0f, 0.0f, 50.25f},
  };
  // A world per case keeps one balance out of the next. Both changes run each time, the unused one
  // with zero, so the second case is 20 + 0 - 30 = -10: Take does not stop at zero.
  for (const auto& c : cases) {
    TestWorld world;
    testsupport::SetCash(c.start);
    game::CashLedger::Add(testsupport::Dollars(c.add), game::CashReason::Sale);
    game::CashLedger::Take(testsupport::Dollars(c.subtract), game::CashReason::Order);
    EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(c.expected)) << c.what;
  }
  // No cached copy: a write behind the manager's back is what the next change starts from.
  TestWorld world;
  testsupport::SetCash(100.0f);
  engine::Store().SetFloat("PlayerCash", 730.0f);
  // Gives 730 + 1 = 731; starting from a remembered 100 would give 101.
  game::CashLedger::Add(testsupport::Dollars(1.0f), game::CashReason::Sale);
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(731.0f));
}

TEST_F(PlayerPrefManagerTest, SameCardTwiceRemovedOnceLeavesOneInOrder) {
  TestWorld world;
  PlayerPrefManager::AddPurchasedCard(dragon);
  PlayerPrefManager::AddPurchasedCard(knight);
  PlayerPrefManager::AddPurchasedCard(dragon);
  EXPECT_EQ(StoredIds(), (std::vector<std::string>{"c-dragon", "c-knight", "c-dragon"}));
  // Takes out the first match only: dragon, knight, dragon becomes knight, dragon. Removing the
  // last match would leave dragon, knight.
  PlayerPrefManager::RemovePurchasedCard(dragon);
  EXPECT_EQ(StoredIds(), (std::vector<std::string>{"c-knight", "c-dragon"}));
  auto cards = PlayerPrefManager::GetPurchasedCards();
  ASSERT_EQ(cards.size(), 2u);
  // The very records of the catalogue, not copies.
  EXPECT_EQ(cards[0], knight);
  EXPECT_EQ(cards[1], dragon);
}

TEST_F(PlayerPrefManagerTest, RemovingAnAbsentCardStillRewritesTheValue) {
  TestWorld world;
  PlayerPrefManager::AddPurchasedCard(knight);
  engine::Store().SetString("PurchasedCards", "sentinel");  // any rewrite replaces it
  // The wizard was never bought, yet the value is written. It comes out as c-knight although the
  // store held sentinel, so the list is the one the manager keeps, not one read back from the
  // store.
  PlayerPrefManager::RemovePurchasedCard(wizard);
  EXPECT_EQ(StoredIds(), std::vector<std::string>{"c-knight"});
}

TEST_F(PlayerPrefManagerTest, TheReturnedListIsAFreshCopy) {
  TestWorld world;
  PlayerPrefManager::AddPurchasedCard(wizard);
  auto cards = PlayerPrefManager::GetPurchasedCards();
  cards.clear();
  EXPECT_EQ(Ids(PlayerPrefManager::GetPurchasedCards()), std::vector<std::string>{"c-wizard"});
}

TEST_F(PlayerPrefManagerTest, CollectionCarriesIntoTheNextRun) {
  auto folder = engine::testing::MakeTempFolder("pp-prefs");
  {
    TestWorld first(InFolder(folder));
    PlayerPrefManager::AddPurchasedCard(wizard);
    PlayerPrefManager::AddPurchasedCard(dragon);
    PlayerPrefManager::AddPurchasedCard(knight);
    testsupport::SetCash(42.0f);
    GameConstants::isPlayerCanInteract = false;
    GameConstants::totalCustomerServed = 9;
  }
  {
    // Starting a world has to put the GameConstants statics back, since they would otherwise keep
    // the first run's false and 9 within this process.
    TestWorld second(InFolder(folder));
    EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(42.0f));
    EXPECT_TRUE(GameConstants::isPlayerCanInteract);
    EXPECT_EQ(GameConstants::totalCustomerServed, 0);
    EXPECT_EQ(Ids(PlayerPrefManager::GetPurchasedCards()),
              (std::vector<std::string>{"c-wizard", "c-dragon", "c-knight"}));
    // The first change of a run starts from what was stored, not from empty.
    PlayerPrefManager::RemovePurchasedCard(dragon);
    PlayerPrefManager::AddPurchasedCard(wizard);
    EXPECT_EQ(StoredIds(), (std::vector<std::string>{"c-wizard", "c-knight", "c-wizard"}));
  }
  std::filesystem::remove_all(folder);
}

TEST_F(PlayerPrefManagerTest, CardsTheCatalogueDoesNotKnowAreKeptThroughEverySave) {
  auto folder = engine::testing::MakeTempFolder("pp-prefs");
  {
    TestWorld world(InFolder(folder));
    // Planted before the first card call of this world, so the manager loads it. Knight and dragon
    // are known; c-retired, the number 7 and the empty entry make the three unknown, and the last
    // two share one "no id" in the warning.
    engine::Store().SetString(
        "PurchasedCards",
        R"({"cards":[{"id":"c-knight"},{"id":"c-retired"},{"id":7},{},{"id":"c-dragon"}]})");
    EXPECT_EQ(Ids(PlayerPrefManager::GetPurchasedCards()),
              (std::vector<std::string>{"c-knight", "c-dragon"}));
    EXPECT_TRUE(
        world.log().Contains("3 stored cards are not in the catalogue; kept as stored (c-retired, no id)"));
    // Later changes carry the unread entries on unchanged; the warning is not repeated.
    PlayerPrefManager::AddPurchasedCard(wizard);
    PlayerPrefManager::RemovePurchasedCard(knight);
    EXPECT_EQ(Ids(PlayerPrefManager::GetPurchasedCards()),
              (std::vector<std::string>{"c-dragon", "c-wizard"}));
    // Known cards are written first in purchase order, then the unknown entries in their stored
    // order, so c-retired, which lay before dragon, now follows wizard.
    EXPECT_EQ(engine::Store().GetString("PurchasedCards"),
              R"({"cards":[{"id":"c-dragon"},{"id":"c-wizard"},{"id":"c-retired"},{"id":7},{}]})");
    EXPECT_EQ(world.log().CountAtLevel(engine::LogLevel::Warning), 1);
  }
  {
    // A later catalogue that knows the card shows it again.
    CardCatalogue::Set({knight, dragon, wizard, MakeCard("c-retired", "Retired")});
    // The new catalogue is in place before this world loads the list, so c-retired resolves; 7 and
    // the empty entry still have no string id and stay out.
    TestWorld next(InFolder(folder));
    EXPECT_EQ(Ids(PlayerPrefManager::GetPurchasedCards()),
              (std::vector<std::string>{"c-dragon", "c-wizard", "c-retired"}));
  }
  std::filesystem::remove_all(folder);
}

TEST_F(PlayerPrefManagerTest, StoredTextThatIsNotACollectionReadsAsEmpty) {
  const char* values[] = {"{\"cards\":[{\"id\":", "not json", "[1,2]", "{\"cards\":5}", "{}"};
  // Cut-off JSON, plain text, an array, a cards value that is not an array, and an object without
  // cards each count as no collection. A world per value makes each one a first load and starts
  // its warning count at zero.
  for (const char* value : values) {
    TestWorld world;
    engine::Store().SetString("PurchasedCards", value);
    EXPECT_TRUE(PlayerPrefManager::GetPurchasedCards().empty()) << value;
    EXPECT_EQ(world.log().CountAtLevel(engine::LogLevel::Warning), 1) << value;
    // Nothing is lost by reading: the value is left for the player to inspect.
    EXPECT_EQ(engine::Store().GetString("PurchasedCards"), value);
  }
}

TEST_F(PlayerPrefManagerTest, IdsWithQuotesRoundTrip) {
  // The id holds characters JSON must escape (quotes, a backslash, a newline and control code 1)
  // beside non-ASCII letters. The space after \x01 ends the hex escape, which would otherwise take
  // in any hex digits that follow.
  auto odd = MakeCard("a \"quoted\" \\ id\n\x01 ünï", "Odd");
  CardCatalogue::Set({odd, dragon});
  TestWorld world;
  PlayerPrefManager::AddPurchasedCard(odd);
  PlayerPrefManager::AddPurchasedCard(dragon);
  auto cards = PlayerPrefManager::GetPurchasedCards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0], odd);
}

}  // namespace
}  // namespace game
