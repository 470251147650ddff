/*
 * Checks the counter by itself, with customers placed by hand: sitting and standing, bagging,
 * payment, and the queue behind the sale. A test usually builds a customer with chosen prices,
 * picks the payment method, bags the items and pays, then reads the counter, the HUD and the
 * stored player data. The method is chosen before the last item is bagged, because that tap makes
 * the customer hold out the payment. The queue shifts about a second after a sale, so tests that
 * go on to another customer let that time pass.
 */
#include "engine/core/Screen.h"
#include "engine/render/Outline.h"
#include "engine/ui/Widget.h"
#include "game/catalogue/CardCatalogue.h"
#include "game/shell/PauseMenu.h"
#include "game/shell/PointerLock.h"
#include "game/shop/GameConstants.h"
#include "game/shop/checkout/CounterPlayer.h"
#include "game/shop/checkout/ItemForCounter.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/guidance/StoreTutorialManager.h"
#include "game/shop/tables/TableSlot.h"
#include "tests/game/shop/checkout/CheckoutFixture.h"
#include "tests/support/Cash.h"

namespace game::testing {
namespace {

class CounterTest : public CheckoutFixture {
 protected:
  // An item without a counter part or an outline counts as not outlined, so the check can be made
  // at any stage of a sale.
  bool Outlined(Item& item) {
    return item.counterItem && item.counterItem->outline && item.counterItem->outline->isOn();
  }
  // Takes the card payment the customer holds out, keys the bill and deducts.
  void PayByCard(StoreNPCController& customer) {
    // Needs a seated player and a customer who already holds out a card. A failed ASSERT ends this
    // helper but not the test that called it.
    engine::SceneObject* card = PaymentItem(customer);
    ASSERT_NE(card, nullptr);
    TapAt(card->transform().position());
    ASSERT_TRUE(KeypadShown());
    KeyIn(keypad->totalBill.ToShort());
    Deduct();
    ASSERT_FALSE(KeypadShown());
  }
  // Runs one whole card sale and expects the player to be seated already. The closing 1.1 seconds
  // outlast the one-second delay before the queue moves, so calls can follow one another directly.
  void ServeByCard(const std::string& name, std::vector<float> prices) {
    StoreNPCController& customer = CustomerAtCounter(name, prices);
    NextPaysBy(false);
    BagAll(customer);
    PayByCard(customer);
    CloseAd();
    world->Advance(1.1f);
  }
};

// Sitting and standing must undo each other: the walking player, the counter view, the counter's
// collider, the exit button, the joystick button and the pointer lock all switch on the way in and
// switch back on the way out.
TEST_F(CounterTest, SittingDownSwapsThePlayerForTheCounterView) {
  PlayerInteraction* player = hud->playerInteraction.get();
  ASSERT_NE(player, nullptr);
  SitDown();
  EXPECT_TRUE(CounterManager::isPlayerOnCounter);
  EXPECT_TRUE(counter->counterPlayer->activeInHierarchy());
  EXPECT_FALSE(player->object().activeInHierarchy());
  EXPECT_EQ(engine::Camera::main(), CounterCamera());
  EXPECT_FALSE(counter->boxCollider->enabled());
  EXPECT_EQ(hud->counterManager.get(), &counter->object());
  EXPECT_TRUE(hud->exitButton->activeSelf());
  EXPECT_FALSE(hud->joystickButton->activeSelf());
  EXPECT_LT(glm::distance(player->transform().position(), counter->sitPosition->position()), 0.01f);
  SitDown();  // a second time changes nothing
  EXPECT_TRUE(CounterManager::isPlayerOnCounter);
  auto* lock = scene().FindObjectOfType<PointerLock>();
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(lock->wantsCapture()) << "the mouse points at what to tap";

  // The exit button stands the player up, and does not pause the game.
  ASSERT_TRUE(hud->exitButton->GetComponent<engine::ui::Button>()->Press());
  world->Step(3);
  EXPECT_FALSE(CounterManager::isPlayerOnCounter);
  EXPECT_FALSE(counter->counterPlayer->activeInHierarchy());
  EXPECT_TRUE(player->object().activeInHierarchy());
  EXPECT_TRUE(counter->boxCollider->enabled());
  EXPECT_FALSE(hud->exitButton->activeSelf());
  EXPECT_TRUE(hud->joystickButton->activeSelf());
  auto* pause = scene().FindObjectOfType<PauseMenu>(true);
  ASSERT_NE(pause, nullptr);
  // Standing up and pausing must stay separate, so leaving the seat by the button may not open the
  // pause menu as well.
  EXPECT_FALSE(pause->isPaused);
  EXPECT_TRUE(lock->wantsCapture());
}

// Seated, the till at the side of the view and its "Thank you!" are seen
// whole in every window shape, 4:3 as well as 16:9 and wider.
TEST_F(CounterTest, TheTillAndItsThanksStayInViewAtEveryWindowShape) {
  SitDown();
  engine::SceneObject* thanks = scene().Find("Counter Screens/Thank You Screen");
  engine::SceneObject* till = scene().Find("Counter/Till/Till Screen");
  ASSERT_NE(thanks, nullptr);
  ASSERT_NE(till, nullptr);
  // The widths cover 4:3 at two sizes, 16:9 at two sizes and a wider 2560 x 1080. The till's
  // centre must keep 5% clear of either side, which at 960 pixels means between 48 and 912.
  for (glm::ivec2 size : {glm::ivec2(960, 720), glm::ivec2(1280, 720), glm::ivec2(1600, 1200),
                          glm::ivec2(1920, 1080), glm::ivec2(2560, 1080)}) {
    SCOPED_TRACE(size.x);
    engine::Screen::SetSize(size.x, size.y);
    world->Step(2);
    const glm::vec3 at = CounterCamera()->WorldToScreenPoint(till->transform().position());
    EXPECT_GT(at.x, 0.05f * size.x);
    EXPECT_LT(at.x, 0.95f * size.x) << "the till is in view";
    const engine::ui::Rect r = thanks->GetComponent<engine::ui::Widget>()->rect();
    EXPECT_GE(r.x, 0.0f);
    EXPECT_LE(r.x + r.width, static_cast<float>(size.x)) << "the thanks are not cut off";
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LE(r.y + r.height, static_cast<float>(size.y));
    const engine::ui::Rect exit = hud->exitButton->GetComponent<engine::ui::Widget>()->rect();
    // Two rectangles are apart when one lies wholly right of, left of, below or above the other,
    // so one true comparison out of the four is enough.
    EXPECT_TRUE(exit.x >= r.x + r.width || r.x >= exit.x + exit.width || exit.y >= r.y + r.height ||
                r.y >= exit.y + exit.height)
        << "Stand up covers the thanks";
  }
  // The size was set through a static call and not on this test's world, so it is put back for
  // whatever runs next.
  engine::Screen::SetSize(1280, 720);
}

TEST_F(CounterTest, TwoItemsAreBaggedOneByOneAndCreditedWithTheSecond) {
  StoreNPCController& customer = CustomerAtCounter("Buyer", {3.25f, 4.5f});
  SitDown();
  Item& first = *customer.itemList[0];
  Item& second = *customer.itemList[1];
  EXPECT_TRUE(Outlined(first));
  EXPECT_TRUE(Outlined(second));
  EXPECT_TRUE(counter->pickitemArrow->activeSelf());
  EXPECT_TRUE(counter->bagModel->activeSelf());
  const game::Money cashBefore = PlayerPrefManager::GetCash();

  TapItem(first);
  // Gives the item time to fly into the bag; its object is switched off at the end of the flight.
  world->Advance(0.6f);
  EXPECT_FALSE(first.object().activeSelf()) << "in the bag";
  EXPECT_EQ(PaymentItem(customer), nullptr);
  EXPECT_EQ(PlayerPrefManager::GetCash(), cashBefore);
  EXPECT_FALSE(counter->isAwaitingPayment());

  TapItem(second);
  // The last item completes the bill at once, without waiting for its flight: 3.25 + 4.50 = 7.75.
  EXPECT_NE(PaymentItem(customer), nullptr);
  EXPECT_EQ(customer.currentAnimation, "GiveCash");
  EXPECT_EQ(counter->totalBill, testsupport::Dollars(7.75f));
  // The cash goes up when the last item is bagged, before the payment is tapped. Code that pays
  // out again when the payment is settled would credit the sale twice.
  EXPECT_EQ(PlayerPrefManager::GetCash(), cashBefore + testsupport::Dollars(7.75));
  EXPECT_EQ(hud->playerCashText->text, PlayerPrefManager::GetCash().ToShort());
  EXPECT_FALSE(counter->pickitemArrow->activeSelf());
  EXPECT_TRUE(counter->itemOnCounter.empty());
  EXPECT_TRUE(world->log().Contains("Added item to collected items: " + second.ItemName()));
}

TEST_F(CounterTest, AnItemTappedTwiceIsBaggedOnce) {
  StoreNPCController& customer = CustomerAtCounter("Buyer", {2.0f, 2.0f});
  SitDown();
  Item& first = *customer.itemList[0];
  // The spot is stored because the item leaves it after the first tap, and the second tap must
  // land on the same place. The direct call then tries a third time without going through input.
  const glm::vec3 at = first.transform().position();
  TapAt(at);
  TapAt(at);  // while it flies to the bag
  counter->AddItemToCollectedItems(first);
  EXPECT_EQ(counter->collectedItems.size(), 1u);
  EXPECT_FALSE(counter->isAwaitingPayment());
  EXPECT_EQ(PaymentItem(customer), nullptr);
}

// The sale is complete when the items the customer really holds are bagged. Waiting for
// quantityOfItems, here 2 against one item held, would leave the sale open for good.
TEST_F(CounterTest, ACustomerWhoCouldTakeFewerItemsThanItMeantIsDoneWithThoseItHas) {
  StoreNPCController& customer = MakeCustomer("Buyer", {6.0f});
  customer.quantityOfItems = 2;  // the shelf ran out while it picked
  JoinQueue(customer);
  StepUp(customer);
  SitDown();
  BagAll(customer);
  EXPECT_TRUE(counter->isAwaitingPayment());
  EXPECT_NE(PaymentItem(customer), nullptr);
  EXPECT_EQ(counter->totalBill, testsupport::Dollars(6.0f));
}

TEST_F(CounterTest, TheQueueMovesUpOneSecondAfterAPayment) {
  SitDown();
  StoreNPCController& first = CustomerAtCounter("First", {1.5f});
  StoreNPCController& second = MakeCustomer("Second", {2.5f});
  JoinQueue(second);
  ASSERT_EQ(second.currentQueueuIndex, 1);
  // With customers at places 0 and 1, indexOfQueue stands at 2, the next free place. It drops to 1
  // as soon as the payment is settled, well before the second customer's own index changes.
  ASSERT_EQ(counter->indexOfQueue, 2);
  NextPaysBy(false);
  BagAll(first);
  PayByCard(first);
  EXPECT_EQ(counter->indexOfQueue, 1);
  ASSERT_EQ(counter->customerQueue.size(), 1u);
  EXPECT_EQ(counter->customerQueue.front().get(), &second);
  // The two waits bracket the one-second delay: at 0.85 the second customer must still be at place
  // 1, and at 1.05 it must have moved to place 0.
  world->Advance(0.85f);
  EXPECT_EQ(second.currentQueueuIndex, 1);
  world->Advance(0.2f);
  EXPECT_EQ(second.currentQueueuIndex, 0);
  EXPECT_FALSE(second.isSetToQueue);
  EXPECT_TRUE(world->log().Contains("npc: Second Queue Position: 0"));

  // It steps up and lays its item down like the first.
  StepUp(second);
  EXPECT_EQ(counter->itemOnCounter.size(), 1u);
  EXPECT_TRUE(Outlined(*second.itemList[0]));
}

TEST_F(CounterTest, EverySecondSaleShowsAnInterstitial) {
  SitDown();
  std::vector<int> requests;
  for (int sale = 1; sale <= 6; ++sale) {
    ServeByCard("Buyer " + std::to_string(sale), {1.0f + sale});
    requests.push_back(InterstitialRequests());
  }
  // Sales 2, 4 and 6 raise the request count, and the odd ones leave it as it was. The count is
  // read after the whole sale, including the closed ad.
  EXPECT_EQ(requests, (std::vector<int>{0, 1, 1, 2, 2, 3}));
  EXPECT_EQ(GameConstants::totalCustomerServed, 6);
  EXPECT_EQ(PlayerPrefManager::GetServedCustomer(), 6.0f);
  EXPECT_EQ(hud->customerServedText->text, "6");
  EXPECT_TRUE(world->log().Contains("HandleSuccessfulPaymentsss"));
}

// The first item stays bagged while the player is away. After sitting down again just the second
// is left to tap, and the bill still covers both: 2 + 3 = 5.
TEST_F(CounterTest, StandingUpMidSaleKeepsTheSaleForWhenThePlayerSitsAgain) {
  StoreNPCController& customer = CustomerAtCounter("Buyer", {2.0f, 3.0f});
  SitDown();
  Item& first = *customer.itemList[0];
  Item& second = *customer.itemList[1];
  TapItem(first);
  input().PressKey(engine::Key::Escape);
  world->Step(3);
  EXPECT_FALSE(CounterManager::isPlayerOnCounter);
  EXPECT_FALSE(Outlined(second));
  EXPECT_FALSE(counter->pickitemArrow->activeSelf());

  SitDown();
  EXPECT_TRUE(Outlined(second));
  EXPECT_TRUE(counter->pickitemArrow->activeSelf());
  TapItem(second);
  EXPECT_TRUE(counter->isAwaitingPayment());
  EXPECT_EQ(counter->totalBill, testsupport::Dollars(5.0f));
}

// Escape with the register or the keypad up: the screen goes away with the
// player, the HUD and the walk come back, and the payment waits as it was.
TEST_F(CounterTest, StandingUpAtAnOpenPaymentPutsItAwayUntilThePlayerSitsAgain) {
  // Both methods run in the same shop, cash first, so each pass must leave the queue empty and the
  // player standing for the next.
  for (const bool byCash : {true, false}) {
    SCOPED_TRACE(byCash ? "cash" : "card");
    StoreNPCController& customer = CustomerAtCounter(byCash ? "Cash Buyer" : "Card Buyer", {6.0f});
    NextPaysBy(byCash);
    SitDown();
    BagAll(customer);
    engine::SceneObject* payment = PaymentItem(customer);
    ASSERT_NE(payment, nullptr);
    TapAt(payment->transform().position());
    ASSERT_TRUE(byCash ? RegisterShown() : KeypadShown());
    // Kept so the test can tell that the customer's cash is the same after the break and wasn't
    // drawn anew.
    const Money received = cash->cashReceived;
    // Leaves something behind in the open screen: a single cent of change on the register, or the
    // complete bill of 6 on the keypad. Both must still be there after the break.
    if (byCash)
      Give("0.01");
    else
      KeyIn("6");

    input().PressKey(engine::Key::Escape);
    world->Step(3);
    EXPECT_FALSE(CounterManager::isPlayerOnCounter);
    EXPECT_FALSE(RegisterShown());
    EXPECT_FALSE(KeypadShown());
    EXPECT_FALSE(counter->computerScreen->activeSelf());
    EXPECT_TRUE(hud->gameplayUICanvas->activeSelf());
    // The count of open panels is shared, so a panel put away without being counted out would show
    // up here.
    EXPECT_EQ(ModalPanel::shownCount, 0);
    EXPECT_TRUE(counter->isAwaitingPayment());
    auto* pause = scene().FindObjectOfType<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->isPaused);
    // The player walks away from the counter.
    engine::SceneObject* player = scene().Find("Player");
    const glm::vec3 before = player->transform().position();
    input().SetAxis("Vertical", -1.0f, 0.5f);
    world->Advance(0.6f);
    EXPECT_GT(glm::distance(player->transform().position(), before), 0.3f);

    SitDown();
    if (byCash) {
      ASSERT_TRUE(RegisterShown());
      EXPECT_EQ(cash->cashReceived, received);
      EXPECT_EQ(cash->cashGivenText->text, "Giving: $0.01");
      // The stray cent has to go first, or it would be added to the change counted out below.
      // Change of $4.00, for example, is then four ones and no cents.
      Press("HUD/Register/Reset");
      auto left = cash->changeToGive.cents();
      for (; left >= 100; left -= 100) Give("1");
      for (; left > 0; --left) Give("0.01");
      Press("HUD/Register/Pay");
    } else {
      ASSERT_TRUE(KeypadShown());
      EXPECT_TRUE(counter->computerScreen->activeSelf());
      EXPECT_EQ(keypad->input, "6");
      // No more keys are needed, since the 6 keyed before standing up already reads as the $6.00
      // bill.
      Deduct();
    }
    EXPECT_FALSE(counter->isAwaitingPayment());
    EXPECT_FALSE(RegisterShown() || KeypadShown());
    CloseAd();
    input().PressKey(engine::Key::Escape);
    world->Advance(1.1f);
  }
  EXPECT_EQ(GameConstants::totalCustomerServed, 2);
}

// A customer without items never gets a bill or a payment, so it must be passed on when it steps
// up. The queue moves as after a sale, but no sale is counted, no cash is added and no
// interstitial is requested.
TEST_F(CounterTest, ACustomerWithNothingToBagIsSentOnAndTheQueueMovesUp) {
  SitDown();
  const game::Money cashBefore = PlayerPrefManager::GetCash();
  StoreNPCController& empty = MakeCustomer("Empty Handed", {});
  JoinQueue(empty);
  StoreNPCController& next = MakeCustomer("Next", {2.0f});
  JoinQueue(next);
  // Cleared here so that the later check for the payment message covers just what stepping up
  // causes.
  world->log().Clear();
  StepUp(empty);

  ASSERT_EQ(counter->customerQueue.size(), 1u);
  EXPECT_EQ(counter->customerQueue.front().get(), &next);
  EXPECT_EQ(counter->indexOfQueue, 1);
  EXPECT_FALSE(counter->currentCustomer);
  EXPECT_FALSE(counter->isAwaitingPayment());
  EXPECT_EQ(PaymentItem(empty), nullptr);
  EXPECT_EQ(GameConstants::totalCustomerServed, 0);
  EXPECT_EQ(PlayerPrefManager::GetCash(), cashBefore);
  EXPECT_FALSE(world->log().Contains("HandleSuccessfulPaymentsss"));
  world->Advance(1.1f);
  EXPECT_EQ(next.currentQueueuIndex, 0);
  EXPECT_EQ(InterstitialRequests(), 0);

  // The next customer is served as usual.
  StepUp(next);
  NextPaysBy(false);
  BagAll(next);
  PayByCard(next);
  EXPECT_EQ(GameConstants::totalCustomerServed, 1);
}

TEST_F(CounterTest, ACustomerWhoStepsUpAgainLaysOutNothingTwice) {
  StoreNPCController& customer = CustomerAtCounter("Buyer", {2.0f, 3.0f});
  SitDown();
  // Stepping up is repeated twice, once with both items still on the counter and once with the
  // first in the bag. Neither may add an item to the counter or bring a bagged one back.
  StepUp(customer);
  EXPECT_EQ(counter->itemOnCounter.size(), 2u);
  TapItem(*customer.itemList[0]);
  world->Advance(0.6f);
  StepUp(customer);
  ASSERT_EQ(counter->itemOnCounter.size(), 1u) << "the bagged item stays in the bag";
  EXPECT_EQ(counter->itemOnCounter[0].get(), customer.itemList[1].get());
  TapItem(*customer.itemList[1]);
  EXPECT_TRUE(counter->isAwaitingPayment());
  EXPECT_EQ(counter->totalBill, testsupport::Dollars(5.0f));
  ASSERT_NE(counter->BillOf(customer), nullptr);
  EXPECT_EQ(counter->BillOf(customer)->size(), 2u);
}

// isPlayerOnCounter is static and would outlive the scene it was set in, so loading the shop has
// to reset it. Otherwise the new shop would take the player for seated.
TEST_F(CounterTest, ANewShopStartsWithThePlayerStanding) {
  SitDown();
  ASSERT_TRUE(CounterManager::isPlayerOnCounter);
  // Left seated, by the pause menu's way home, and back.
  ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
  world->Step(2);
  EXPECT_FALSE(CounterManager::isPlayerOnCounter);
  // The old pointer belonged to the scene that was just replaced, so the fixture's counter must be
  // looked up again before SitDown uses it.
  counter = scene().FindObjectOfType<CounterManager>(true);
  ASSERT_NE(counter, nullptr);
  SitDown();
  EXPECT_TRUE(counter->counterPlayer->activeInHierarchy());
}

TEST_F(CounterTest, ASecondCloseOfOneSaleIsRefused) {
  SitDown();
  StoreNPCController& first = CustomerAtCounter("First", {1.0f});
  StoreNPCController& second = MakeCustomer("Second", {1.0f});
  JoinQueue(second);
  NextPaysBy(false);
  BagAll(first);
  PayByCard(first);
  // The sale is already closed by the card payment. If this call went through, it would count a
  // second sale and drop the next customer, who hasn't been served, from the queue.
  counter->HandleSuccessfulPayment();
  EXPECT_EQ(GameConstants::totalCustomerServed, 1);
  EXPECT_EQ(counter->indexOfQueue, 1);
  ASSERT_EQ(counter->customerQueue.size(), 1u);
  EXPECT_EQ(counter->customerQueue.front().get(), &second);
}

TEST_F(CounterTest, ThePaymentMethodIsNeverTheSameMoreThanThreeTimesRunning) {
  int run = 0, longest = 0, cash = 0;
  bool last = false;
  for (int i = 0; i < 400; ++i) {
    const bool method = counter->GetRandomPaymentMethod();
    // The draws true, true, false give runs of 1, 2 and 1. The first draw has no predecessor, so
    // the i > 0 test keeps the starting value of last from counting as one.
    run = i > 0 && method == last ? run + 1 : 1;
    longest = std::max(longest, run);
    last = method;
    cash += method ? 1 : 0;
  }
  EXPECT_LE(longest, 3);
  // Even with runs capped at three, a fixed pattern of three to one would give 300 or 100 cash
  // payments in 400 draws. The strict bounds shut out both patterns.
  EXPECT_GT(cash, 100);
  EXPECT_LT(cash, 300);
}

TEST_F(CounterTest, QueueSpotsOutsideTheQueueAreRefused) {
  const int spots = static_cast<int>(counter->queuePositions.size());
  EXPECT_GE(spots, 5);
  // Tries the nearest index beyond either end. A refused index yields a null transform, the zero
  // position and a log line, so callers that use the position alone can't tell it from a real spot
  // at the origin.
  for (int index : {-1, spots}) {
    world->log().Clear();
    EXPECT_EQ(counter->GetQueueTransform(index), nullptr);
    EXPECT_EQ(counter->GetQueuePosition(index), glm::vec3(0));
    EXPECT_TRUE(world->log().Contains("Invalid queue position index: " + std::to_string(index)));
  }
}

class CounterTutorialTest : public CounterTest {
 protected:
  // The flag is set in the constructor because GoogleTest runs that before SetUp, where a fixture
  // can still act on it.
  CounterTutorialTest() { firstVisit = true; }
};

// The tutorial keeps its own count of served customers, and its checkout step must stay open after
// the first sale and close with the second.
TEST_F(CounterTutorialTest, TheSecondCustomerServedCompletesTheTutorialsCheckouts) {
  ASSERT_NE(StoreTutorialManager::Instance, nullptr);
  // The opening glide, where it plays, is skipped.
  if (auto* skip = engine::ui::Find<engine::ui::Button>(scene(), "Opening Cutscene/Skip")) skip->Press();
  world->Advance(0.5f);
  SitDown();
  EXPECT_TRUE(StoreTutorialManager::isEnterCheckout);
  ServeByCard("First", {2.0f});
  EXPECT_EQ(StoreTutorialManager::TotalCustomerServed, 1);
  EXPECT_FALSE(StoreTutorialManager::isPerformCheckouts);
  ServeByCard("Second", {3.0f});
  EXPECT_EQ(StoreTutorialManager::TotalCustomerServed, 2);
  EXPECT_TRUE(StoreTutorialManager::isPerformCheckouts);
}

// A card from a display table is the player's until the customer has paid
// for it; then it leaves the collection, that copy only. Taken the moment it
// was laid, it still lies on the counter for the player to tap into the bag.
TEST_F(CounterTest, ATableCardLeavesTheCollectionWhenItIsPaidFor) {
  const CardRef card = CardCatalogue::Cards().front();
  // Two copies of one card are owned, so that removing the paid copy can be told apart from
  // removing every copy of that card.
  PlayerPrefManager::AddPurchasedCard(card);
  PlayerPrefManager::AddPurchasedCard(card);
  auto* slot = scene().Find("Display Table 1/Slot 1")->GetComponent<TableSlot>();
  ASSERT_TRUE(slot->TryPlace(card));
  world->Step();
  StoreNPCController& customer = MakeCustomer("Card Buyer", {});
  // The test does by hand what a buyer does at a table: the card leaves the slot's shelf, goes to
  // the hand and joins the item list. The quantity is then set to match, as the customer was made
  // with no items.
  Item* item = slot->shelf->RemoveItem();
  ASSERT_NE(item, nullptr);
  item->transform().SetParent(customer.handTransform.get(), false);
  customer.itemList.emplace_back(*item);
  customer.quantityOfItems = 1;
  JoinQueue(customer);
  StepUp(customer);
  SitDown();
  NextPaysBy(false);
  // Laying the card on the counter doesn't touch the collection. The count falls from 2 to 1
  // between here and the settled payment.
  EXPECT_EQ(PlayerPrefManager::GetPurchasedCards().size(), 2u) << "taken, not yet paid";
  ASSERT_EQ(counter->itemOnCounter.size(), 1u);
  ASSERT_TRUE(item->counterItem);
  TapItem(*item);
  ASSERT_EQ(counter->collectedItems.size(), 1u) << "bagged by a tap";
  EXPECT_EQ(counter->collectedItems.front().get(), item);
  world->Advance(0.6f);
  PayByCard(customer);
  EXPECT_EQ(PlayerPrefManager::GetPurchasedCards(), std::vector<CardRef>{card});
}

}  // namespace
}  // namespace game::testing
