/*
 * Checks how a typed amount is read and how the keypad uses it to settle a card payment. Two
 * readings matter: a loose one that accepts any well-formed number, and an exact one that yields
 * whole cents. The keypad tests open a payment for a known bill, key in text, and then compare the
 * entry's colour, the problem line, the sounds and the served count. A refused entry must leave
 * the payment open, so the tests can correct it and finish the sale.
 */
#include <optional>

#include "game/shared/Money.h"
#include "game/shop/GameConstants.h"
#include "tests/game/shop/checkout/CheckoutFixture.h"

namespace game::testing {
namespace {

constexpr glm::vec4 kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1};

// Zeros beyond the cents are harmless, so 6.0200 gives 602, while 12.50001 is readable but has no
// exact amount. 200000.13 needs more than float precision: floats of that size are 1/64 apart, too
// coarse for single cents.
TEST(AmountEntry, ReadsWhatTheKeysCanWriteAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<double> value;
    std::optional<int64_t> exactCents;  // what a payment takes
  };
  const Case cases[] = {
      {"12.5", 12.5, 1250},
      {"12.50", 12.5, 1250},
      {"012.5", 12.5, 1250},
      {".5", 0.5, 50},
      {"12.", 12.0, 1200},
      {"7", 7.0, 700},
      {"6.02", 6.02, 602},
      {"6.0200", 6.02, 602},
      {"12.50001", 12.50001, std::nullopt},
      {"200000.13", 200000.13, 20000013},
      {"", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"1.2.3", std::nullopt, std::nullopt},
      {"1e2", std::nullopt, std::nullopt},
      {"-1", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {"99999999999999999999", 1e20, std::nullopt},  // past any cash: never a bill
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseAmount(c.text), c.value);
    const std::optional<Money> exact = ParseExactAmount(c.text);
    // Both sides are optional, so an amount that should be refused passes when neither side holds
    // a value.
    EXPECT_EQ(exact ? std::optional<int64_t>(exact->cents()) : std::nullopt, c.exactCents);
  }
}

class KeypadTest : public CheckoutFixture {
 protected:
  // A customer whose one item costs the bill has been bagged and is paying by card.
  StoreNPCController& PayingByCard(float bill) {
    StoreNPCController& customer = CustomerAtCounter("Card Buyer", {bill});
    NextPaysBy(false);
    SitDown();
    BagAll(customer);
    EXPECT_TRUE(counter->isAwaitingPayment());
    // Opens the keypad directly instead of tapping the card. The way through the card in the
    // customer's hand has its own test at the end.
    counter->ProcessPayment(false);
    world->Step();
    return customer;
  }
  std::string Entry() const { return keypad->displayText->text; }
  std::string Problem() {
    auto* line = engine::ui::Find<engine::ui::Text>(scene(), "HUD/Keypad/Problem");
    // A missing line gives a text of its own, so it can't pass for a line that is there but empty.
    return line ? line->text : "<no line>";
  }
  glm::vec4 EntryColor() const { return keypad->displayText->color; }
};

TEST_F(KeypadTest, TheBillShowsWithoutTrailingZerosAndTheExactAmountIsTaken) {
  PayingByCard(12.50f);
  ASSERT_TRUE(KeypadShown());
  EXPECT_EQ(keypad->totalBillText->text, "12.5");
  EXPECT_EQ(counter->calculatorTotalText->text, "Total: 12.5");
  EXPECT_TRUE(counter->computerScreen->activeSelf());
  EXPECT_FALSE(counter->thankYouScreen->activeSelf());

  // The colour follows the entry after each key: 1, 12 and "12." read as 1, 12 and 12, all short
  // of the bill, and the 5 completes 12.5.
  const std::pair<const char*, glm::vec4> steps[] = {{"1", kRed}, {"2", kRed}, {".", kRed}, {"5", kGreen}};
  for (const auto& [key, color] : steps) {
    KeyIn(key);
    EXPECT_EQ(EntryColor(), color) << "after " << key;
  }
  EXPECT_EQ(Entry(), "12.5");
  const int served = GameConstants::totalCustomerServed;
  Deduct();
  EXPECT_FALSE(KeypadShown());
  EXPECT_FALSE(counter->computerScreen->activeSelf());
  EXPECT_TRUE(counter->thankYouScreen->activeSelf());
  EXPECT_EQ(GameConstants::totalCustomerServed, served + 1);
  EXPECT_EQ(Sounds("checkout"), 1);
  // Accepted entries are cleared for the next customer.
  EXPECT_EQ(Entry(), "");
  EXPECT_EQ(EntryColor(), kWhite);
}

// The keyboard works the keypad as the buttons do: digits (main row), the
// point, backspace to take the last one back, and Enter to deduct.
TEST_F(KeypadTest, TheKeyboardKeysTheBillIn) {
  PayingByCard(12.50f);
  ASSERT_TRUE(KeypadShown());
  // The strings are the whole entry after each key. The 7 is a slip that makes 127, and backspace
  // brings it back to 12 before the point and the 5 follow.
  const std::pair<engine::Key, const char*> keys[] = {
      {engine::Key::Alpha1, "1"},     {engine::Key::Alpha2, "12"},  {engine::Key::Alpha7, "127"},
      {engine::Key::Backspace, "12"}, {engine::Key::Period, "12."}, {engine::Key::Alpha5, "12.5"}};
  for (const auto& [key, entry] : keys) {
    input().PressKey(key);
    world->Step(2);
    EXPECT_EQ(Entry(), entry) << engine::KeyName(key);
  }
  EXPECT_EQ(EntryColor(), kGreen);
  const int served = GameConstants::totalCustomerServed;
  input().PressKey(engine::Key::Return);
  world->Step(2);
  EXPECT_FALSE(KeypadShown());
  EXPECT_EQ(GameConstants::totalCustomerServed, served + 1);
}

// Green means close to the bill, and acceptance means equal to it in whole cents. 12.50001 shows
// the gap: it turns green, yet Deduct refuses it.
TEST_F(KeypadTest, EntriesThatReadAsTheBillAreTakenOthersKeepTheKeypadOpen) {
  struct Case {
    const char* entry;
    glm::vec4 color;
    bool accepted;
  };
  const Case cases[] = {
      {"12.50", kGreen, true},
      {"012.5", kGreen, true},
      // Within the colour's tolerance, but not the bill.
      {"12.50001", kGreen, false},
      {"12", kRed, false},
      {"12.51", kRed, false},
      {"1..2", kRed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The player is still seated from the case before, so the SitDown inside has no effect after
    // the first pass.
    PayingByCard(12.5f);
    EXPECT_EQ(Problem(), "") << "each payment opens without the last one's line";
    const int served = GameConstants::totalCustomerServed;
    // Sound counts run on through all the cases, so they are compared with the value taken before
    // this entry.
    const int wrong = Sounds("wrong");
    KeyIn(c.entry);
    EXPECT_EQ(EntryColor(), c.color);
    world->log().Clear();
    Deduct();
    EXPECT_EQ(GameConstants::totalCustomerServed, served + (c.accepted ? 1 : 0));
    EXPECT_EQ(KeypadShown(), !c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(Entry(), c.entry) << "the entry stays for the player to clear";
      // A number that differs from the bill gets the sound, the log line and the message. Text
      // such as 1..2, which isn't a number, is refused without any of them.
      const bool readable = ParseAmount(c.entry).has_value();
      EXPECT_EQ(Sounds("wrong"), wrong + (readable ? 1 : 0));
      EXPECT_EQ(world->log().Contains("The amount entered does not match the total bill.12.5"), readable);
      // The screen says what is wrong, also without sound, for a few seconds.
      EXPECT_EQ(Problem(), readable ? "The bill is $12.50" : "");
      world->Advance(4.0f);
      EXPECT_EQ(Problem(), "");
      if (readable) {
        // Brings the message up again just before the bill is paid, so that the next case can show
        // that a new payment opens without it.
        Deduct();
        EXPECT_EQ(Problem(), "The bill is $12.50");
      }
      Press("HUD/Keypad/Clear");
      EXPECT_EQ(Entry(), "");
      EXPECT_EQ(EntryColor(), kWhite);
      // A refused case is still paid in the end. Otherwise its customer would stay at the counter
      // and block the next one.
      KeyIn("12.5");
      Deduct();
      EXPECT_FALSE(KeypadShown());
    }
    CloseAd();
    world->Advance(1.2f);
  }
}

TEST_F(KeypadTest, DeductWithNothingKeyedDoesNothingAtAll) {
  PayingByCard(3.2f);
  // The number of cues is compared as a whole, so any sound at all would fail the test, not just
  // the one for a wrong amount.
  const size_t cues = audio->cues().size();
  world->log().Clear();
  Deduct();
  EXPECT_EQ(audio->cues().size(), cues);
  EXPECT_TRUE(KeypadShown());
  EXPECT_FALSE(world->log().ContainsSubstring("does not match"));
}

TEST_F(KeypadTest, LongEntriesAreShownWhole) {
  PayingByCard(1.0f);
  // The zeros don't change the value, which is exactly 1, so the entry is green and is taken
  // however long it gets.
  const std::string entry = "0000000000000000000000001.00000000000000000000";
  KeyIn(entry);
  EXPECT_EQ(Entry(), entry);
  EXPECT_EQ(EntryColor(), kGreen);
  Deduct();
  EXPECT_FALSE(KeypadShown());
}

TEST_F(KeypadTest, TheBankCardOpensTheKeypadOnlyFromTheSeat) {
  StoreNPCController& customer = CustomerAtCounter("Card Buyer", {4.0f});
  NextPaysBy(false);
  SitDown();
  BagAll(customer);
  engine::SceneObject* card = PaymentItem(customer);
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->GetComponent<Payment>(), nullptr);
  ASSERT_FALSE(card->GetComponent<Payment>()->byCash);

  // Standing up: a tap on the card from the shop floor leaves it in the hand.
  input().PressKey(engine::Key::Escape);
  world->Step(3);
  ASSERT_FALSE(CounterManager::isPlayerOnCounter);
  // Calls the payment directly, so it is the payment's own check for a seated player that has to
  // refuse, not the aim of a tap.
  card->GetComponent<Payment>()->Interact();
  world->Step();
  EXPECT_NE(PaymentItem(customer), nullptr);
  EXPECT_FALSE(KeypadShown());

  SitDown();
  TapAt(card->transform().position());
  EXPECT_EQ(PaymentItem(customer), nullptr);
  EXPECT_TRUE(KeypadShown());
  EXPECT_EQ(customer.currentAnimation, "Idle");
  EXPECT_FALSE(counter->bagModel->activeSelf());
}

}  // namespace
}  // namespace game::testing
