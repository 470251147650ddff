/*
 * Plays cash sales at the register through its HUD buttons and checks the amounts, the text and
 * colour of the lines, the pieces dropped on the counter and when a payment goes through. A sale
 * runs from bagging the items over tapping the cash to giving change and pressing Pay. Where a
 * test needs a known change due, it replaces the randomly drawn extra with its own. The line for
 * the given amount turns green when it equals the change due to the cent, and is red for less or
 * more.
 */
#include "game/shop/GameConstants.h"
#include "tests/game/shop/checkout/CheckoutFixture.h"
#include "tests/support/Cash.h"

namespace game::testing {
namespace {

// Compared for exact equality, so the text must be given these very values, not a near shade.
constexpr glm::vec4 kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1};

class RegisterTest : public CheckoutFixture {
 protected:
  // A customer whose items cost the bill has been bagged and pays cash.
  StoreNPCController& PayingCash(float bill) {
    StoreNPCController& customer = CustomerAtCounter("Cash Buyer", {bill});
    // Chosen before the bagging, because the counter already awaits payment when BagAll returns.
    // True stands for cash, as the byCash check below confirms.
    NextPaysBy(true);
    SitDown();
    BagAll(customer);
    // EXPECT and not ASSERT, since the fatal macros need a function that returns void. A failed
    // check lets the helper run on, hence the null guard before the tap.
    EXPECT_TRUE(counter->isAwaitingPayment());
    engine::SceneObject* money = PaymentItem(customer);
    EXPECT_TRUE(money && money->GetComponent<Payment>() && money->GetComponent<Payment>()->byCash);
    if (money) TapAt(money->transform().position());
    EXPECT_TRUE(RegisterShown());
    return customer;
  }
  // The customer hands over the bill plus this much, as a scene control would set it.
  void Receives(float extra) {
    // Replaces the drawn extra. The change is worked out after the received amount is set, as it
    // depends on it: a bill of $4.00 with 0.75 extra gives $4.75 received and $0.75 due.
    cash->SetReceived(cash->totalBill + testsupport::Dollars(extra));
    cash->CalculateChange();
  }
  // Copies the references, so a test can still ask whether each piece exists after the spawner has
  // emptied its own list. A reference to a destroyed object tests false.
  std::vector<engine::Ref<engine::SceneObject>> LivePieces() {
    std::vector<engine::Ref<engine::SceneObject>> out;
    for (auto& piece : counter->cashSpawner->coinSpawned)
      if (piece) out.push_back(piece);
    return out;
  }
  glm::vec4 GivingColor() const { return cash->cashGivenText->color; }
  std::string Problem() {
    // A missing line yields a marker text, so it can't pass for a line that is present but empty.
    auto* line = engine::ui::Find<engine::ui::Text>(scene(), "HUD/Register/Problem");
    return line ? line->text : "<no line>";
  }
};

TEST_F(RegisterTest, TheCustomerHandsOverTheBillPlusTheDrawnExtra) {
  PayingCash(7.25f);
  // Dollars and cents are drawn separately and joined in whole cents: 3 and 40 make 340, or $3.40.
  const game::Money extra = game::Money::Cents(counter->randomDollars * 100 + counter->randomCents);
  EXPECT_EQ(cash->totalBill, testsupport::Dollars(7.25));
  EXPECT_EQ(cash->cashReceived, testsupport::Dollars(7.25) + extra);
  EXPECT_EQ(cash->changeToGive, extra);
  EXPECT_EQ(cash->totalBillText->text, "Total $7.25");
  EXPECT_EQ(cash->cashReceivedText->text, "Received $" + cash->cashReceived.ToF2());
  EXPECT_EQ(cash->cashGivenText->text, "Giving: $0.00");
  EXPECT_EQ(cash->changeToGiveText->text, "Changes: $" + extra.ToF2());
  EXPECT_TRUE(counter->cashSystemCanvas->activeSelf());
  EXPECT_FALSE(counter->thankYouScreen->activeSelf());
}

TEST_F(RegisterTest, NoExtraIsGreenAtOnceAndPaysWithNothingGiven) {
  PayingCash(5.0f);
  // With no extra the change due is zero, which the untouched giving amount already equals.
  Receives(0.0f);
  EXPECT_EQ(GivingColor(), kGreen);
  // The count is static and outlives a single sale, so the test compares it with its value just
  // before the press.
  const int served = GameConstants::totalCustomerServed;
  world->log().Clear();
  Press("HUD/Register/Pay");
  EXPECT_TRUE(world->log().Contains("Payment successful."));
  EXPECT_FALSE(RegisterShown());
  EXPECT_FALSE(counter->cashSystemCanvas->activeSelf());
  EXPECT_TRUE(counter->thankYouScreen->activeSelf());
  EXPECT_EQ(GameConstants::totalCustomerServed, served + 1);
}

TEST_F(RegisterTest, EachDenominationDropsItsPieceWithItsSound) {
  PayingCash(1.0f);
  // More than one of each denomination adds up to, so the line is still red after the last piece:
  // 86.86 given against 99.99 due.
  Receives(99.99f);
  struct Case {
    const char* button;
    const char* piece;
    const char* sound;
  };
  const Case cases[] = {
      {"0.01", "Silver Coin", "coinDrop"}, {"0.05", "Brown Coin", "coinDrop"},
      {"0.1", "Brown Coin", "coinDrop"},   {"0.2", "Brown Coin", "coinDrop"},
      {"0.5", "Brown Coin", "coinDrop"},   {"1", "Dollar Bill", "cashDrop"},
      {"5", "Dollar Bill", "cashDrop"},    {"10", "Dollar Bill", "cashDrop"},
      {"20", "Dollar Bill", "cashDrop"},   {"50", "Dollar Bill", "cashDrop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const size_t before = counter->cashSpawner->coinSpawned.size();
    const int sounds = Sounds(c.sound);
    Give(c.button);
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_EQ(counter->cashSpawner->coinSpawned.size(), before + 1);
    EXPECT_EQ(counter->cashSpawner->coinSpawned.back()->name, c.piece);
    EXPECT_EQ(Sounds(c.sound), sounds + 1);
  }
  // 0.01 + 0.05 + 0.10 + 0.20 + 0.50 + 1 + 5 + 10 + 20 + 50, held to cents.
  EXPECT_EQ(cash->cashGiven, testsupport::Dollars(86.86f));
  EXPECT_EQ(cash->cashGivenText->text, "Giving: $86.86");
  EXPECT_EQ(GivingColor(), kRed);
}

TEST_F(RegisterTest, DroppedPiecesFlyFromTheDrawerOntoTheCounter) {
  PayingCash(1.0f);
  Receives(1.0f);
  CashSpawner& spawner = *counter->cashSpawner;
  Give("1");
  engine::SceneObject& bill = *spawner.coinSpawned.back();
  EXPECT_LT(glm::distance(bill.transform().position(), spawner.startPosition->position()), 0.05f);
  // Runs a little past the flight time, so the bill has landed when its place is measured.
  world->Advance(spawner.moveDuration + 0.1f);
  const glm::vec3 offset = bill.transform().position() - spawner.targetPosition->position();
  // The landing point is scattered to either side of the target, so each axis is bounded by its
  // own offset; the small term absorbs float rounding.
  for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(offset[axis]), spawner.randomOffset[axis] + 1e-4f);
}

TEST_F(RegisterTest, ThreeDimesMakeExactlyThirtyCents) {
  PayingCash(2.0f);
  Receives(0.30f);
  // 0.1 has no exact binary form, so a plain floating-point sum could miss 0.30 and leave the line
  // red.
  for (int i = 0; i < 3; ++i) Give("0.1");
  EXPECT_EQ(cash->cashGiven, testsupport::Dollars(0.30f));
  EXPECT_EQ(cash->cashGivenText->text, "Giving: $0.30");
  EXPECT_EQ(GivingColor(), kGreen);
}

TEST_F(RegisterTest, ChangeComposedFromEightPiecesIsTakenAndThePiecesVanish) {
  PayingCash(3.49f);
  Receives(12.37f);
  // The pieces add up to exactly 12.37. The colour is checked before each one, so every partial
  // sum from 0 to 12.36 must still be red.
  for (const char* d : {"10", "1", "1", "0.2", "0.1", "0.05", "0.01", "0.01"}) {
    EXPECT_EQ(GivingColor(), kRed);
    Give(d);
  }
  EXPECT_EQ(GivingColor(), kGreen);
  // Taken before paying, since the payment empties the spawner's list.
  std::vector<engine::Ref<engine::SceneObject>> pieces = LivePieces();
  EXPECT_EQ(pieces.size(), 8u);
  world->Advance(2.0f);
  EXPECT_EQ(LivePieces().size(), 8u) << "the change lies on the counter until it is taken";
  const game::Money cashBefore = PlayerPrefManager::GetCash();
  Press("HUD/Register/Pay");
  world->Step();
  for (auto& piece : pieces) EXPECT_FALSE(piece);
  EXPECT_TRUE(counter->cashSpawner->coinSpawned.empty());
  EXPECT_EQ(PlayerPrefManager::GetCash(), cashBefore) << "the sale was credited when it was bagged";
  EXPECT_EQ(cash->cashGiven, testsupport::Dollars(0.0f));
  EXPECT_FALSE(RegisterShown());
}

TEST_F(RegisterTest, TooMuchStaysRedUntilResetTakesItAllBack) {
  PayingCash(4.0f);
  Receives(0.75f);
  // One dollar against 0.75 due is 0.25 too much, which is refused just like too little.
  Give("1");
  EXPECT_EQ(GivingColor(), kRed);
  const int served = GameConstants::totalCustomerServed;
  world->log().Clear();
  Press("HUD/Register/Pay");
  EXPECT_TRUE(world->log().Contains("The amount entered does not match the total bill.4"));
  EXPECT_EQ(Problem(), "Change due: $0.75") << "the screen says what is wrong";
  EXPECT_TRUE(RegisterShown());
  EXPECT_EQ(GivingColor(), kRed);
  Give("0.01");
  EXPECT_EQ(GivingColor(), kRed) << "giving more never brings it back";
  EXPECT_EQ(GameConstants::totalCustomerServed, served);

  std::vector<engine::Ref<engine::SceneObject>> pieces = LivePieces();
  Press("HUD/Register/Reset");
  world->Step();
  for (auto& piece : pieces) EXPECT_FALSE(piece);
  EXPECT_EQ(cash->cashGivenText->text, "Giving: $0.00");
  // 0.50 + 0.20 + 0.05 is the 0.75 due, counted from zero again after the reset.
  for (const char* d : {"0.5", "0.2", "0.05"}) Give(d);
  EXPECT_EQ(GivingColor(), kGreen);
  Press("HUD/Register/Pay");
  EXPECT_EQ(GameConstants::totalCustomerServed, served + 1);
  // The next cash payment opens on an empty line.
  CloseAd();
  world->Advance(1.2f);
  PayingCash(3.0f);
  EXPECT_EQ(Problem(), "");
}

TEST_F(RegisterTest, TheDrawnChangeCanAlwaysBeComposed) {
  // Whatever the draw, pressing the largest pieces that fit pays exactly.
  const char* names[] = {"50", "20", "10", "5", "1", "0.5", "0.2", "0.1", "0.05", "0.01"};
  // Paired by index with the names above. Whole cents subtract exactly, and the final 1 guarantees
  // that nothing is left: 743 becomes 5, 1, 1, 0.2, 0.2 and three times 0.01.
  const int cents[] = {5000, 2000, 1000, 500, 100, 50, 20, 10, 5, 1};
  for (int sale = 0; sale < 4; ++sale) {
    SCOPED_TRACE(sale);
    PayingCash(389.99f + sale * 100.0f);
    // Uses the counter's own draw, not a set amount, since the draw is what is being tested here.
    int left = static_cast<int>(counter->randomDollars) * 100 + static_cast<int>(counter->randomCents);
    for (int i = 0; i < 10; ++i)
      while (left >= cents[i]) {
        Give(names[i]);
        left -= cents[i];
      }
    EXPECT_EQ(GivingColor(), kGreen);
    const int served = GameConstants::totalCustomerServed;
    Press("HUD/Register/Pay");
    EXPECT_EQ(GameConstants::totalCustomerServed, served + 1);
    CloseAd();
    world->Advance(1.2f);
  }
}

}  // namespace
}  // namespace game::testing
