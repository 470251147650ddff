/*
 * Checks how ShopModel handles orders and their delivery, payments at the register, sales and
 * prices. Cash, the ledger and the tally are reached through static calls and so are shared by the
 * models in a test, while the order on its way, the run of payment methods and the customers
 * served here belong to one model. Tests with a table therefore build a new model where a row
 * needs one, and set the cash again where it matters. Amounts are compared as Money to the exact
 * cent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/CashLedger.h"
#include "game/shop/ShopWorld.h"
#include "game/shop/model/ShopModel.h"
#include "tests/support/Cash.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using testsupport::Dollars;
// One sixtieth has no exact float value, so sums of frames drift a little and the delivery tests
// leave a margin of a frame or two.
constexpr float kFrame = 1.0f / 60.0f;

// A model on its own, with the store its cash is kept in, and what it raised.
class ShopModelTest : public ::testing::Test {
 protected:
  // These listeners hear only the fixture's own model. A test that builds another ShopModel must
  // subscribe to it itself, or the vectors below stay empty.
  ShopModelTest() {
    model.orderPlaced.ListenForever([this](const OrderPlaced& e) { placed.push_back(e); });
    model.orderRefused.ListenForever([this](const OrderRefused& e) { refused.push_back(e); });
    model.orderDelivered.ListenForever([this](const OrderDelivered& e) { delivered.push_back(e); });
    model.paymentRefused.ListenForever([this](const PaymentRefused& e) { paymentsRefused.push_back(e); });
    model.customerServed.ListenForever([this](const CustomerServed& e) { served.push_back(e); });
    model.saleBilled.ListenForever([this](const SaleBilled& e) { billed.push_back(e); });
  }

  // Declared before the model, so it is set up first and torn down last.
  engine::testing::TestWorld world;  // the store and the run's values, fresh
  ShopModel model;
  std::vector<OrderPlaced> placed;
  std::vector<OrderRefused> refused;
  std::vector<OrderDelivered> delivered;
  std::vector<PaymentRefused> paymentsRefused;
  std::vector<CustomerServed> served;
  std::vector<SaleBilled> billed;
};

// Builds the cost table from its first rows on; rows not given keep their initial value, so a test
// lists only what it needs. Nothing here stops a list longer than the table.
ShopModel::UnitCosts Costs(std::initializer_list<double> dollars) {
  ShopModel::UnitCosts costs{};
  int row = 0;
  for (double d : dollars) costs[row++] = Dollars(d);
  return costs;
}

TEST_F(ShopModelTest, AnOrderIsPaidThroughTheLedgerWhenTheCashCoversIt) {
  // Costs are per unit, and a box holds twelve of them.
  struct Case {
    const char* name;
    double cash;
    ShopModel::OrderBoxes boxes;
    ShopModel::UnitCosts costs;
    bool placed;
    double cashAfter;
  };
  // Two boxes at 2.00 and one at 3.50 cost 12 * (4 + 3.5) = 90, leaving 10 of 100. Twelve times
  // 2.33 is 27.96, which must match the cash to the cent. The last two rows cost nothing and are
  // still refused: an order without boxes isn't affordable, however much cash there is.
  const Case cases[] = {
      {"one box of 2.00 costs a dozen", 100, {1}, Costs({2}), true, 76},
      {"boxes of two rows add up", 100, {2, 1}, Costs({2, 3.5}), true, 10},
      {"exactly the cash", 24, {1}, Costs({2}), true, 0},
      {"a cent short", 23.99, {1}, Costs({2}), false, 23.99},
      {"cents are kept exact", 27.96, {0, 0, 0, 1}, Costs({0, 0, 0, 2.33}), true, 0},
      {"an empty cart is refused", 500, {}, Costs({2}), false, 500},
      {"a row's cost without boxes counts nothing", 10, {0, 0}, Costs({2, 3}), false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopModel fresh;
    int refusedHere = 0;
    fresh.orderRefused.ListenForever([&](const OrderRefused&) { ++refusedHere; });
    testsupport::SetCash(c.cash);
    const Money cost = ShopModel::OrderCost(c.boxes, c.costs);
    EXPECT_EQ(ShopModel::CanAfford(cost), c.placed);
    // Counted after the cash is set, so that an entry made by setting it isn't taken for the
    // order's.
    const size_t entries = CashLedger::Entries().size();
    EXPECT_EQ(fresh.PlaceOrder(c.boxes, c.costs), c.placed);
    EXPECT_EQ(ShopModel::Cash(), Dollars(c.cashAfter));
    EXPECT_EQ(fresh.orderInTransit().has_value(), c.placed);
    EXPECT_EQ(refusedHere, c.placed ? 0 : 1);
    if (c.placed) {
      ASSERT_EQ(CashLedger::Entries().size(), entries + 1);
      EXPECT_EQ(CashLedger::Entries().back().reason, CashReason::Order);
      // Spending goes into the ledger as a negative amount.
      EXPECT_EQ(CashLedger::Entries().back().amount, -cost);
      EXPECT_EQ(fresh.orderInTransit()->boxes, c.boxes);
      EXPECT_EQ(fresh.orderInTransit()->secondsLeft, ShopModel::kDeliverySeconds);
    } else {
      // A refused order leaves no trace in the ledger, not even an entry of zero.
      EXPECT_EQ(CashLedger::Entries().size(), entries);
    }
  }
}

TEST_F(ShopModelTest, ThePlacedOrderIsCountedInTheTally) {
  testsupport::SetCash(500);
  // A copy from before the order. The checks below compare differences, so they don't depend on
  // where the counts start.
  const ShopTally before = ShopTally::Current();
  ASSERT_TRUE(model.PlaceOrder({2, 0, 1}, Costs({2, 0, 5})));
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].boxes, 3);
  // 12 * (2 * 2 + 1 * 5) = 108; the middle row has no boxes and adds nothing to either the cost or
  // the 3 boxes.
  EXPECT_EQ(placed[0].cost, Dollars(108));
  EXPECT_EQ(ShopTally::Current().boxesBought, before.boxesBought + 3);
  EXPECT_EQ(ShopTally::Current().spentCents, before.spentCents + 10800);
}

TEST_F(ShopModelTest, TheOrderArrivesWhenItsCountdownRunsOutOrIsSkipped) {
  struct Case {
    const char* name;
    float skipAt;  // seconds after placing; negative: never
    float dueAt;
    bool skipped;
  };
  const Case cases[] = {
      {"the full wait", -1, 30.0f, false},
      {"skipped at once", 0, 0, true},
      {"skipped halfway", 15, 15.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::SetCash(100);
    ShopModel shop;
    std::vector<OrderDelivered> arrived;
    shop.orderDelivered.ListenForever([&](const OrderDelivered& e) { arrived.push_back(e); });
    ASSERT_TRUE(shop.PlaceOrder({1, 1}, Costs({1, 1})));
    float t = 0;
    bool skipAsked = false;
    // The limit of 40 seconds, well past the full wait of 30, ends the loop if the order never
    // comes due, so the test fails instead of hanging.
    while (!shop.DeliveryDue() && t < 40) {
      // Asks once. The continue goes back to the loop's test without moving time on, so a skipped
      // order has to be due at once: skipped at 0, it is due with t still 0.
      if (c.skipAt >= 0 && !skipAsked && t >= c.skipAt) {
        skipAsked = true;
        EXPECT_TRUE(shop.SkipDelivery());
        continue;
      }
      shop.AdvanceDelivery(kFrame);
      t += kFrame;
    }
    // Time moves in whole frames and the float sum drifts, so the due moment may miss the exact
    // second by up to two frames.
    EXPECT_NEAR(t, c.dueAt, 2 * kFrame);
    // Coming due raises nothing by itself. The caller has to call Deliver, which hands over the
    // boxes, raises the event and clears the order.
    EXPECT_TRUE(arrived.empty());
    EXPECT_EQ(shop.Deliver(), (ShopModel::OrderBoxes{1, 1}));
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].boxes, 2);
    EXPECT_EQ(arrived[0].skipped, c.skipped);
    EXPECT_FALSE(shop.orderInTransit());
    EXPECT_FALSE(shop.DeliveryDue());
  }
}

TEST_F(ShopModelTest, ASkipWithNoOrderOnItsWayIsNotKeptForTheNext) {
  testsupport::SetCash(100);
  // With no order to act on the skip is refused, and the order placed next must still start
  // unskipped with its wait ahead of it.
  EXPECT_FALSE(model.SkipDelivery());
  ASSERT_TRUE(model.PlaceOrder({1}, Costs({1})));
  EXPECT_FALSE(model.DeliveryDue());
  EXPECT_FALSE(model.orderInTransit()->skipped);
}

TEST_F(ShopModelTest, AKeptOrderResumesWithItsSecondsLeftAndCostsNothing) {
  testsupport::SetCash(100);
  // Puts an order on its way without charging for it or raising OrderPlaced, since it isn't a new
  // purchase.
  model.ResumeOrder({0, 3}, 4.0f);
  EXPECT_EQ(ShopModel::Cash(), Dollars(100));
  EXPECT_TRUE(placed.empty());
  // 239 frames are about 3.98 of the 4 seconds, one frame short. The two frames after that make
  // 241, one past, so rounding can't tip either check.
  for (int i = 0; i < 239; ++i) model.AdvanceDelivery(kFrame);
  EXPECT_FALSE(model.DeliveryDue());
  model.AdvanceDelivery(2 * kFrame);
  EXPECT_TRUE(model.DeliveryDue());
  EXPECT_EQ(model.Deliver(), (ShopModel::OrderBoxes{0, 3}));
}

// A draw above a half means cash, otherwise card. After three of one method in a row the other is
// forced and a new run begins.
TEST_F(ShopModelTest, PaymentMethodIsRandomButNeverTheSameMoreThanThreeTimes) {
  struct Case {
    const char* name;
    std::vector<float> draws;
    std::string methods;  // c: cash, k: card
    size_t forced;        // turns forced, without a draw
  };
  // In the second row the card counted at the start and two drawn ones make three, so the third
  // turn is cash despite its 0.1, and cards follow again: five turns, four draws. In the third row
  // three cash turns force a card on the fourth, and the two after it are cash again.
  const Case cases[] = {
      {"as drawn", {0.9f, 0.1f, 0.9f, 0.1f}, "ckck", 0},
      // A new shop counts as one card paid already.
      {"two cards, then cash whatever the draw", {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, "kkckk", 1},
      {"three cash, then a card whatever the draw", {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, "ccckcc", 1},
      {"a half is a card", {0.5f, 0.51f}, "kc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopModel shop;
    std::string methods;
    size_t next = 0;
    // Counts turns, not draws: next moves on only when the model calls the function it is given.
    for (size_t i = 0; i < c.draws.size(); ++i)
      methods += shop.DrawPaysCash([&] { return c.draws[next++]; }) ? 'c' : 'k';
    EXPECT_EQ(methods, c.methods);
    // A forced turn draws nothing, so the game's random sequence is not used up.
    EXPECT_EQ(next, c.draws.size() - c.forced);
  }
}

TEST_F(ShopModelTest, TheRegisterTakesThePaymentOnlyForTheChangeDue) {
  struct Case {
    const char* name;
    double bill;
    // What the customer hands over on top of the bill: 60 cents over 2.40 makes 3.00 received and
    // 0.60 due.
    int extraDollars, extraCents;
    std::vector<double> pieces;  // the change laid out
    double received;
    double due;
    bool taken;
  };
  // Change that is a cent over is refused just like change a cent short. The large row guards
  // exactness: near 200000 a float moves in steps of 1/64, too coarse for cents.
  const Case cases[] = {
      {"exact change in coins", 2.40, 0, 60, {0.5, 0.1}, 3.00, 0.60, true},
      {"nothing over, nothing due", 7.25, 0, 0, {}, 7.25, 0, true},
      {"a cent short", 2.40, 1, 1, {1}, 3.41, 1.01, false},
      {"a cent over", 2.40, 1, 0, {1, 0.01}, 3.40, 1.00, false},
      {"bills and coins", 12.34, 20, 66, {20, 0.5, 0.1, 0.05, 0.01}, 33.00, 20.66, true},
      {"large amounts stay exact",
       199999.99,
       99,
       99,
       {50, 20, 20, 5, 1, 1, 1, 1, 0.5, 0.2, 0.2, 0.05, 0.01, 0.01, 0.01, 0.01},
       200099.98,
       99.99,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopModel shop;
    std::vector<ChangeGiven> pieces;
    std::vector<PaymentRefused> refusals;
    int taken = 0;
    // A card payment would add 100, so the total of 1 checked below proves a single event and also
    // its kind.
    shop.paymentTaken.ListenForever([&](const PaymentTaken& e) { taken += e.byCash ? 1 : 100; });
    shop.changeGiven.ListenForever([&](const ChangeGiven& e) { pieces.push_back(e); });
    shop.paymentRefused.ListenForever([&](const PaymentRefused& e) { refusals.push_back(e); });
    const Money bill = Dollars(c.bill);
    const Money received = ShopModel::CashHandedOver(bill, c.extraDollars, c.extraCents);
    EXPECT_EQ(received, Dollars(c.received));
    const Money due = ShopModel::ChangeDue(received, bill);
    EXPECT_EQ(due, Dollars(c.due));
    Money given;
    for (double piece : c.pieces) {
      // The caller keeps the running total, and it already includes the piece being laid down when
      // GiveChange is told of it.
      given += Dollars(piece);
      shop.GiveChange(Dollars(piece), given, due);
    }
    ASSERT_EQ(pieces.size(), c.pieces.size());
    if (!pieces.empty()) {
      EXPECT_EQ(pieces.back().given, given);
    }
    EXPECT_EQ(shop.AcceptCash(received, bill, given), c.taken);
    EXPECT_EQ(taken, c.taken ? 1 : 0);
    ASSERT_EQ(refusals.size(), c.taken ? 0u : 1u);
    if (!c.taken) {
      EXPECT_TRUE(refusals[0].byCash);
      // The refusal carries the change that was due, not the amount laid out.
      EXPECT_EQ(refusals[0].expected, due);
    }
  }
}

TEST_F(ShopModelTest, TheKeypadTakesOnlyTheBillsVeryCents) {
  using R = ShopModel::CardResult;
  struct Case {
    const char* entry;
    double bill;
    R result;
  };
  // Leading and trailing zeros don't matter, but 12.501 is Wrong instead of being rounded to the
  // bill. A sign, a second point, a lone point or an exponent makes the entry no amount at all,
  // even 1e2 on a bill of 100.
  const Case cases[] = {
      {"12.5", 12.50, R::Taken},        {"12.50", 12.50, R::Taken},   {"012.50", 12.50, R::Taken},
      {"12.500", 12.50, R::Taken},      {"12.501", 12.50, R::Wrong},  {"12.49", 12.50, R::Wrong},
      {"13", 12.50, R::Wrong},          {".5", 0.50, R::Taken},       {"12.", 12.00, R::Taken},
      {"", 12.50, R::NotAnAmount},      {".", 12.50, R::NotAnAmount}, {"1.2.3", 1.23, R::NotAnAmount},
      {"-12.5", 12.50, R::NotAnAmount}, {"1e2", 100, R::NotAnAmount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The fixture's vector is reused for each row's own model, so the refusals of earlier rows
    // must go first.
    paymentsRefused.clear();
    int taken = 0;
    ShopModel shop;
    shop.paymentRefused.ListenForever([this](const PaymentRefused& e) { paymentsRefused.push_back(e); });
    shop.paymentTaken.ListenForever([&](const PaymentTaken& e) { taken += e.byCash ? 100 : 1; });
    EXPECT_EQ(shop.AcceptCard(c.entry, Dollars(c.bill)), c.result);
    EXPECT_EQ(taken, c.result == R::Taken ? 1 : 0);
    // An entry that isn't an amount raises neither event; only a readable but wrong one counts as
    // a refused payment.
    ASSERT_EQ(paymentsRefused.size(), c.result == R::Wrong ? 1u : 0u);
    if (c.result == R::Wrong) {
      EXPECT_FALSE(paymentsRefused[0].byCash);
      EXPECT_EQ(paymentsRefused[0].expected, Dollars(c.bill));
    }
  }
}

TEST_F(ShopModelTest, TheBillIsCreditedAsASaleAndTheServedAreCounted) {
  testsupport::SetCash(10);
  const ShopTally before = ShopTally::Current();
  // The bill covers two items and one card, which the tally counts apart. Cash, ledger and revenue
  // all move here, by 735 cents.
  model.BillSale(Dollars(7.35), 2, 1);
  EXPECT_EQ(ShopModel::Cash(), Dollars(17.35));
  EXPECT_EQ(CashLedger::Entries().back().reason, CashReason::Sale);
  ASSERT_EQ(billed.size(), 1u);
  EXPECT_EQ(billed[0].bill, Dollars(7.35));
  EXPECT_EQ(ShopTally::Current().itemsSold, before.itemsSold + 2);
  EXPECT_EQ(ShopTally::Current().cardsSold, before.cardsSold + 1);
  EXPECT_EQ(ShopTally::Current().revenueCents, before.revenueCents + 735);

  model.CompleteSale(true, Dollars(7.35));
  model.CompleteSale(false, Dollars(1));
  ASSERT_EQ(served.size(), 2u);
  EXPECT_TRUE(served[0].byCash);
  // servedHere starts from nothing in a new model, while served may already have a count, so only
  // its growth by one is checked.
  EXPECT_EQ(served[0].servedHere, 1);
  EXPECT_EQ(served[1].servedHere, 2);
  EXPECT_EQ(served[1].served, served[0].served + 1);
  // Paying moves no cash: the bill was credited when it was made.
  EXPECT_EQ(ShopModel::Cash(), Dollars(17.35));
}

TEST_F(ShopModelTest, APriceStaysBetweenTheCostAndThirtyPercentAboveIt) {
  struct Case {
    double cost, wanted, price;
  };
  // The ceiling is cut down to a whole cent: 0.99 * 1.3 = 1.287 gives 1.28, and 0.01 * 1.3 = 0.013
  // leaves no room above the cost. A wish below the cost is raised to it, and a cost of 0 allows
  // no price but 0.
  const Case cases[] = {
      {2.00, 2.40, 2.40}, {2.00, 2.60, 2.60},
      {2.00, 2.61, 2.60}, {2.00, 1.99, 2.00},
      {2.00, 0, 2.00},    {0.99, 1.29, 1.28},
      {0.99, 1.28, 1.28}, {0.01, 0.05, 0.01},
      {0, 1, 0},          {150000.01, 195000.02, 195000.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cost << " wanting " << c.wanted);
    // The wanted price goes first and the cost second, the reverse of the table's columns.
    EXPECT_EQ(ShopModel::ClampPrice(Dollars(c.wanted), Dollars(c.cost)), Dollars(c.price));
  }
}

TEST_F(ShopModelTest, APriceSetForAKindIsKeptForThatKindAlone) {
  std::vector<PriceSet> heard;
  model.priceSet.ListenForever([&](const PriceSet& e) { heard.push_back(e); });
  // A null pointer marks a kind with no price set, which keeps it apart from a price of zero.
  EXPECT_EQ(model.PriceOf(ItemType::RarePack), nullptr);
  model.SetPrice(ItemType::RarePack, Dollars(2.55));
  model.SetPrice(ItemType::BasicPack, Dollars(1.10));
  model.SetPrice(ItemType::RarePack, Dollars(2.60));
  ASSERT_NE(model.PriceOf(ItemType::RarePack), nullptr);
  EXPECT_EQ(*model.PriceOf(ItemType::RarePack), Dollars(2.60));
  EXPECT_EQ(*model.PriceOf(ItemType::BasicPack), Dollars(1.10));
  EXPECT_EQ(model.PriceOf(ItemType::EpicPack), nullptr);
  // The second price for the same kind replaces the first in the model but is still raised as an
  // event of its own.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[2].kind, ItemType::RarePack);
  EXPECT_EQ(heard[2].price, Dollars(2.60));
}

}  // namespace
}  // namespace game
