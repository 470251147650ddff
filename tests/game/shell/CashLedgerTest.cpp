/*
 * Checks that cash stays exact to the cent and that the stored balance, the ledger's entries and
 * the change event agree. Dollars become whole cents in Money, CashLedger applies them as changes
 * with a reason, and the tests read the result back from all three places. Expected balances build
 * on the changes before them, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "game/shared/Money.h"
#include "game/shell/CashLedger.h"
#include "game/shell/PlayerPrefManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::testing::TestWorld;

TEST(MoneyTest, DollarsBecomeTheNearestCentAndPrintExactly) {
  struct Case {
    double dollars;
    int64_t cents;
    const char* f2;
    const char* shortForm;
  } const cases[] = {
      {0, 0, "0.00", "0"},
      {12.5, 1250, "12.50", "12.5"},
      {6.0218, 602, "6.02", "6.02"},  // a price between cents is the cents it shows
      {0.005, 1, "0.01", "0.01"},     // a half goes away from zero
      {-0.05, -5, "-0.05", "-0.05"},
      {-12.345, -1235, "-12.35", "-12.35"},
      {200000.13, 20000013, "200000.13", "200000.13"},
      {1e12 + 0.13, 100000000000013, "1000000000000.13", "1000000000000.13"},
      {std::numeric_limits<double>::quiet_NaN(), 0, "0.00", "0"},
      {std::numeric_limits<double>::infinity(), 0, "0.00", "0"},
      {1e300, Money::kLimit, "10000000000000.00", "10000000000000"},
  };
  // NaN and infinity become zero, but a huge finite amount stops at Money::kLimit, 1e13 dollars.
  // Doubles of that size lie about 0.002 apart, still finer than a cent, which is what lets the
  // round trip below hold for the last row too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dollars);
    const Money m = Money::FromDollars(c.dollars);
    EXPECT_EQ(m.cents(), c.cents);
    EXPECT_EQ(m.ToF2(), c.f2);
    EXPECT_EQ(m.ToShort(), c.shortForm);
    // What is stored comes back to the same cent.
    EXPECT_EQ(Money::FromDollars(m.Dollars()), m);
  }
}

TEST(MoneyTest, SalesAddUpExactlyWhereAFloatLosesThem) {
  Money cash = Money::FromDollars(16777217.5);
  // Above 16777216 neighbouring floats are 2 apart, so a float total could not take in 2.40
  // exactly; in cents, 1000 sales add 240000 and the total ends at 16779617.5.
  for (int i = 0; i < 1000; ++i) cash += Money::FromDollars(2.40);
  EXPECT_EQ(cash, Money::FromDollars(16779617.5));
  EXPECT_EQ(Money::FromDollars(2.40) * 12, Money::Cents(2880));
}

class CashLedgerTest : public ::testing::Test {
 protected:
  TestWorld world;
};

TEST_F(CashLedgerTest, EveryChangeIsStoredRecordedWithItsReasonAndRaisedOnce) {
  auto& hud = world.scene().CreateObject("HUD").AddComponent<engine::Component>();
  std::vector<CashChanged> heard;
  // The callback writes to a local vector by reference, so it must not outlive this test; tying it
  // to hud lets the end of the test remove it by destroying hud's object.
  CashLedger::cashChanged.Listen(hud, [&](const CashChanged& e) { heard.push_back(e); });

  struct Step {
    const char* what;
    void (*act)();
    CashReason reason;
    int64_t balanceCents;
  } const steps[] = {
      {"tutorial start", [] { CashLedger::Set(Money::WholeDollars(500), CashReason::TutorialReset); },
       CashReason::TutorialReset, 50000},
      {"an order", [] { CashLedger::Take(Money::Cents(7200), CashReason::Order); }, CashReason::Order, 42800},
      {"a sale", [] { CashLedger::Add(Money::Cents(602), CashReason::Sale); }, CashReason::Sale, 43402},
      {"free coins", [] { CashLedger::Add(Money::WholeDollars(50), CashReason::AdReward); },
       CashReason::AdReward, 48402},
      {"more than there is", [] { CashLedger::Take(Money::WholeDollars(500), CashReason::Order); },
       CashReason::Order, -1598},
  };
  Money before;
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(s.what);
    s.act();
    const Money after = Money::Cents(s.balanceCents);
    EXPECT_EQ(PlayerPrefManager::GetCash(), after);
    EXPECT_EQ(engine::Store().GetDouble(PlayerPrefManager::CashKey), after.Dollars());
    // An ASSERT, because back() on an empty vector is undefined. One more event per step also
    // shows that no change is raised twice.
    ASSERT_EQ(heard.size(), i + 1);
    EXPECT_EQ(heard.back().before, before);
    EXPECT_EQ(heard.back().after, after);
    EXPECT_EQ(heard.back().reason, s.reason);
    ASSERT_EQ(CashLedger::Entries().size(), i + 1);
    const LedgerEntry& entry = CashLedger::Entries().back();
    EXPECT_EQ(entry.sequence, static_cast<int64_t>(i + 1));
    EXPECT_EQ(entry.reason, s.reason);
    // The amount is the signed change, even for Set and for a Take beyond the balance: the last
    // step records -50000 and leaves 48402 - 50000 = -1598, not a balance held at zero.
    EXPECT_EQ(entry.amount, after - before);
    EXPECT_EQ(entry.balance, after);
    before = after;
  }

  // A listener goes with its owner.
  world.scene().Destroy(hud.object());
  world.Step();
  CashLedger::Add(Money::Cents(1), CashReason::Sale);
  EXPECT_EQ(heard.size(), std::size(steps));
  EXPECT_EQ(CashLedger::cashChanged.listenerCount(), 0);
}

TEST(CashLedgerKeptTest, EveryChangeIsKeptSoThatTheCashIsTheSumOfItsChangesAcrossRuns) {
  const std::filesystem::path folder = engine::testing::MakeTempFolder("pp-ledger");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    TestWorld::Options options;
    options.dataDir = folder;
    // Lives for one pass of the loop, so it is gone before the next run, or the bare store after
    // the loop, opens the same folder.
    TestWorld again(options);
    if (run == 0) {
      CashLedger::Set(Money::WholeDollars(500), CashReason::TutorialReset);
      CashLedger::Take(Money::Cents(7200), CashReason::Order);
    }
    CashLedger::Add(Money::Cents(602), CashReason::Sale);
    // The next run goes on counting where the kept ledger ends.
    EXPECT_EQ(CashLedger::Entries().back().sequence, 3 + run);
    EXPECT_EQ(CashLedger::LastSequence(), 3 + run);
    std::vector<LedgerEntry> kept;
    std::string error;
    ASSERT_TRUE(ReadKeptLedger(engine::Store(), kept, error)) << error;
    ASSERT_EQ(kept.size(), static_cast<size_t>(3 + run));
    EXPECT_EQ(kept[1].reason, CashReason::Order);
    EXPECT_EQ(kept[1].amount, Money::Cents(-7200));
    EXPECT_EQ(kept.back().balance, Money::Cents(42800 + 602 * (run + 1)));
    EXPECT_TRUE(CheckKeptLedger(engine::Store()).empty());
  }
  {
    // A cash written outside the game is no change the ledger knows.
    engine::KeyValueStore store(folder / "prefs.sqlite");
    // Goes past CashLedger, so no entry is added: the four kept changes still give 500 - 72 + 6.02
    // + 6.02 = 440.04 against a cash of 1000.
    store.SetDouble(PlayerPrefManager::CashKey, 1000.0);
    const std::vector<std::string> faults = CheckKeptLedger(store);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "the cash is 1000.00, but the ledger's 4 changes add up to 440.04");
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

TEST_F(CashLedgerTest, TheBalanceIsReadFromTheStoreEachTime) {
  CashLedger::Set(Money::WholeDollars(100), CashReason::TutorialReset);
  engine::Store().SetDouble(PlayerPrefManager::CashKey, 200000.13);  // prefs set, between runs
  // Adds to the 200000.13 just written: 20000013 + 240 = 20000253 cents. A balance remembered from
  // Set would give 10240.
  CashLedger::Add(Money::FromDollars(2.40), CashReason::Sale);
  EXPECT_EQ(CashLedger::Balance(), Money::Cents(20000253));
}

TEST_F(CashLedgerTest, ACashStoredAsAFloatByAnOlderGameReadsAsItsNearestCent) {
  struct Case {
    float stored;
    int64_t cents;
  } const cases[] = {
      {507.4258f, 50743},      // a sale credited between cents
      {200000.13f, 20000012},  // the float 200000.125 was stored, and shown, as 200000.12
      {16777218.0f, 1677721800},
      {-3.5f, -350},
  };
  // Half a cent does not go away from zero here: 200000.125 reads as 20000012, not 20000013.
  // Writing with SetFloat matters, as the same 200000.13 stored with SetDouble keeps its 13 cents.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::Store().SetFloat(PlayerPrefManager::CashKey, c.stored);
    EXPECT_EQ(PlayerPrefManager::GetCash(), Money::Cents(c.cents));
  }
}

}  // namespace
}  // namespace game
