/*
 * Drives the laptop's ordering menu through its buttons and checks what follows: the cart and its
 * total, payment or refusal, the countdown, and the boxes set down in the shop. The usual path is
 * to open the menu, add boxes by row, place the order and run the world's clock. An accepted order
 * takes the cash at once and hides the laptop until the delivery. New boxes are told from old ones
 * by a snapshot taken before the order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Format.h"
#include "game/shell/AdPanel.h"
#include "game/shell/AdsManager.h"
#include "game/shop/floor/Item.h"
#include "game/shop/hud/ShopHud.h"
#include "tests/game/shop/ordering/OrderingFixture.h"
#include "tests/support/Cash.h"

namespace game::testing {
namespace {

using engine::AudioChannel;

class OrderManagerTest : public OrderingFixture {};

// A rare pack that costs 2.00, so that one box of it costs 24.00.
const StockItem kTwoDollarPack{ItemType::RarePack, "Rare Pack", Money::WholeDollars(2)};

TEST_F(OrderManagerTest, RowsShowTheEightKindsInMenuOrderWithBoxPrices) {
  OpenMenu();
  const auto rows = menu->Rows();
  // Fatal, because the loop below indexes rows up to 7 and would read past the end of a shorter
  // list.
  ASSERT_EQ(rows.size(), 8u);
  for (int id = 0; id < 8; ++id) {
    EXPECT_EQ(rows[id]->itemID, id);
    EXPECT_EQ(rows[id]->item.type, static_cast<ItemType>(id + 1));
    EXPECT_EQ(rows[id]->itemNameText->text, ItemDisplayName(static_cast<ItemType>(id + 1)));
  }
  // Basic pack: 2.00 each, 24.00 a box, the box price in the menu's orange.
  EXPECT_EQ(rows[0]->unitPriceText->text, "Unit Price $2.00");
  EXPECT_EQ(rows[0]->costPriceText->text, "Cost Price <color=#FF7600>$24.00</color>");
  EXPECT_EQ(rows[0]->quantityText->text, "0");
}

// One order attempt for row 1. The cost is for a single pack and a box holds twelve, so three
// boxes at 2.00 come to 3 x 12 x 2.00 = 72.00. A refused order leaves cashAfter equal to cash.
struct AffordCase {
  const char* name;
  float cost;
  float cash;
  int boxes;
  bool placed;
  float cashAfter;
  const char* total;
};

class OrderAffordability : public OrderManagerTest, public ::testing::WithParamInterface<AffordCase> {};

TEST_P(OrderAffordability, PlacesWhatTheCashCoversAndRefusesTheRest) {
  const AffordCase& c = GetParam();
  testsupport::SetCash(c.cash);
  orders->availableItems[1].costPrice = testsupport::Dollars(c.cost);
  OpenMenu();
  Plus(1, c.boxes);
  EXPECT_EQ(Total(), c.total);
  EXPECT_EQ(menu->playerCashText->text, engine::ui::Format0_hash_hash(c.cash));
  // Forgets the sounds made while opening the menu and filling the cart, so that the count of
  // "wrong" below belongs to the order press alone.
  cues->Clear();
  PlaceOrder();
  EXPECT_EQ(orders->isOrderPlaced, c.placed);
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(c.cashAfter));
  if (c.placed) {
    EXPECT_EQ(Status(), "Order placed successfully!");
    EXPECT_FALSE(LaptopShapeOn());
    EXPECT_FALSE(orders->panel->activeSelf());
    EXPECT_TRUE(orders->timerPanel->activeSelf());
    EXPECT_EQ(ShopHud::Instance->playerCashText->text, engine::ui::Format0_hash_hash(c.cashAfter));
  } else {
    EXPECT_EQ(Status(), "Not enough money to place the order.");
    EXPECT_EQ(cues->Count(AudioChannel::OneShot, "wrong"), 1);
    // Nothing else moves: the cart, the menu and the laptop stay as they were.
    EXPECT_EQ(orders->ItemTwo.size(), static_cast<size_t>(c.boxes));
    EXPECT_TRUE(orders->panel->activeSelf());
    EXPECT_TRUE(LaptopShapeOn());
    EXPECT_FALSE(orders->timerPanel->activeSelf());
  }
}

// The cases sit on the edges of the rule: 100 - 72 leaves 28, cash equal to the total is enough,
// and one cent less is refused. An empty cart is refused with the same message, though 1000 would
// cover its 0.00. The case names become test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderAffordability,
    ::testing::Values(AffordCase{"ThreeBoxesOf100", 2.00f, 100, 3, true, 28, "$72.00"},
                      AffordCase{"ExactlyTheCash", 2.00f, 72, 3, true, 0, "$72.00"},
                      AffordCase{"ACentShort", 2.00f, 71.99f, 3, false, 71.99f, "$72.00"},
                      AffordCase{"EmptyCartWithCash", 2.00f, 1000, 0, false, 1000, "$0.00"},
                      // 12 x 2.40 comes to 28.8000011 as a float, over a cash of 28.80.
                      AffordCase{"ExactCashInCents", 2.40f, 28.8f, 1, true, 0, "$28.80"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderManagerTest, MinusAtZeroStaysZeroAndBadRowsChangeNothing) {
  OpenMenu();
  Minus(3);
  EXPECT_EQ(Row(3).quantityText->text, "0");
  EXPECT_TRUE(orders->ItemFour.empty());
  Plus(3);
  Minus(3);
  Minus(3);
  EXPECT_EQ(Row(3).currentQuantity, 0);
  EXPECT_TRUE(orders->ItemFour.empty());
  EXPECT_EQ(Total(), "$0.00");

  Plus(0, 2);
  // The rows are 0 to 7, so 8 is the first one past the end. The item passed is a valid one; only
  // the row is wrong, and neither adding nor removing may touch the two boxes already in the cart,
  // 2 x 24.00 = 48.00.
  for (int bad : {-1, 8, 99}) {
    orders->AddItemToCart(kTwoDollarPack, bad);
    orders->RemoveItemToCart(kTwoDollarPack, bad);
  }
  EXPECT_EQ(orders->GetTotalCost(), testsupport::Dollars(48.0f));
  EXPECT_EQ(Total(), "$48.00");
}

TEST_F(OrderManagerTest, ClearEmptiesTheCartAndTheMenuShowsIt) {
  OpenMenu();
  Plus(0, 2);
  Plus(5);
  MenuButton("Laptop/Screen/Bottom Bar/Clear").Press();
  EXPECT_EQ(orders->GetTotalCost(), testsupport::Dollars(0.0f));
  EXPECT_TRUE(orders->ItemOne.empty() && orders->ItemSix.empty());
  EXPECT_EQ(Row(0).quantityText->text, "0");
  EXPECT_EQ(Row(5).quantityText->text, "0");
  EXPECT_EQ(Total(), "$0.00");
  // The sounds are not reset in this test, so the count of one also shows that the Plus presses
  // did not play "pick".
  EXPECT_EQ(cues->Count(AudioChannel::OneShot, "pick"), 1);
}

// The refusal speaks of the cart it refused: it stays while the cart is still
// too dear and goes once the cart is cleared or comes within the cash.
TEST_F(OrderManagerTest, TheRefusalGoesWithTheCartItWasAbout) {
  testsupport::SetCash(50);  // two boxes of basic packs: 48.00
  const char* refusal = "Not enough money to place the order.";
  // Each step acts on the cart left by the one before, so their order matters. With 50 in cash,
  // two boxes at 48.00 fit, while three at 72.00 and four at 96.00 do not. The actions run only in
  // the loop, after the menu has opened.
  struct Step {
    const char* name;
    std::function<void()> act;
    const char* status;
  } steps[] = {
      {"three boxes refused",
       [&] {
         Plus(0, 3);
         PlaceOrder();
       },
       refusal},
      {"four boxes, still too dear", [&] { Plus(0); }, refusal},
      {"down to three", [&] { Minus(0); }, refusal},
      {"down to two, affordable", [&] { Minus(0); }, ""},
      {"three refused again",
       [&] {
         Plus(0);
         PlaceOrder();
       },
       refusal},
      {"cleared", [&] { MenuButton("Laptop/Screen/Bottom Bar/Clear").Press(); }, ""},
      {"an empty cart refused", [&] { PlaceOrder(); }, refusal},
      {"one box, affordable", [&] { Plus(0); }, ""},
  };
  OpenMenu();
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Status(), step.status) << step.name;
  }
  PlaceOrder();
  EXPECT_EQ(Status(), "Order placed successfully!");
}

TEST_F(OrderManagerTest, TheCartSurvivesClosingAndReopeningTheMenu) {
  OpenMenu();
  Plus(2, 2);
  MenuButton("Laptop/Screen/Title Bar/Close").Press();
  EXPECT_FALSE(orders->panel->activeSelf());
  EXPECT_TRUE(ShopHud::Instance->gameplayUICanvas->activeSelf());
  // The panel is inactive as soon as it closes, while its scale is checked 1.1 seconds later.
  // Reopening has to bring the scale back to 1, or the menu would be active but invisible.
  world->Advance(1.1f);
  EXPECT_EQ(orders->panel->transform().localScale(), glm::vec3(0));
  OpenMenu();
  EXPECT_EQ(orders->panel->transform().localScale(), glm::vec3(1));
  EXPECT_FALSE(ShopHud::Instance->gameplayUICanvas->activeSelf());
  EXPECT_EQ(Row(2).quantityText->text, "2");
  EXPECT_EQ(Total(), "$288.00");
}

TEST_F(OrderManagerTest, CountdownShows29AtOnceAndDeliversOnTheFrameAfterItRunsOut) {
  testsupport::SetCash(500);
  OpenMenu();
  Plus(0);
  const auto before = Boxes();
  PlaceOrder();
  EXPECT_EQ(Timer(), "00:29");
  EXPECT_FALSE(ShopHud::Instance->gameplayUICanvas->activeSelf());
  // Still there in the frame that takes it to zero or below...
  ASSERT_TRUE(world->RunUntil([&] { return orders->timeRemaining() <= 0; }, 31));
  EXPECT_EQ(Timer(), "00:00");
  EXPECT_TRUE(NewBoxes(before).empty());
  EXPECT_TRUE(orders->timerPanel->activeSelf());
  EXPECT_FALSE(LaptopShapeOn());
  // ...delivered by the next.
  world->Step();
  EXPECT_EQ(NewBoxes(before).size(), 1u);
  EXPECT_TRUE(world->log().Contains("SpawnPackage"));
  EXPECT_EQ(Status(), "Packages have arrived!");
  EXPECT_FALSE(orders->timerPanel->activeSelf());
  EXPECT_FALSE(orders->isOrderPlaced);
  EXPECT_TRUE(LaptopShapeOn());
  EXPECT_TRUE(ShopHud::Instance->gameplayUICanvas->activeSelf());
}

TEST_F(OrderManagerTest, BoxesStandInMenuOrderAlongXAndTheCartIsEmptiedAfterwards) {
  testsupport::SetCash(5000);
  orders->packageSpawnDistance = 5;
  // With 0 boxes per row the line is not broken: the three boxes stand at 0, 5 and 10 along x, all
  // at the same z.
  orders->boxesPerRow = 0;
  OpenMenu();
  Plus(0, 2);
  Plus(7);
  auto before = Boxes();
  PlaceOrder();
  world->Advance(30.2f);
  world->Step(2);  // the boxes fill themselves when they start
  auto boxes = NewBoxes(before);
  ASSERT_EQ(boxes.size(), 3u);
  const glm::vec3 first = orders->packageSpawnPoint->position();
  const ItemType kinds[] = {ItemType::BasicPack, ItemType::BasicPack, ItemType::LegendaryBox};
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 at = boxes[i]->transform().position();
    EXPECT_NEAR(at.x, first.x + 5.0f * i, 1e-3f) << i;
    EXPECT_NEAR(at.z, first.z, 1e-3f) << i;
    ASSERT_NE(boxes[i]->GetItem(), nullptr);
    EXPECT_EQ(boxes[i]->GetItem()->type, kinds[i]) << i;
    EXPECT_EQ(boxes[i]->itemCount(), 12) << i;
  }
  for (int row = 0; row < 8; ++row) EXPECT_TRUE(orders->CartList(row)->empty()) << row;
  EXPECT_EQ(orders->GetTotalCost(), testsupport::Dollars(0.0f));

  // The next order holds only what was ordered since, and the rows count from 0 again.
  OpenMenu();
  world->Advance(0.3f);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(Row(row).quantityText->text, "0") << row;
  Plus(4);
  before = Boxes();
  PlaceOrder();
  world->Advance(30.2f);
  boxes = NewBoxes(before);
  ASSERT_EQ(boxes.size(), 1u);
  // The three still waiting keep their spots; the new box takes the next free one.
  EXPECT_NEAR(boxes[0]->transform().position().x, first.x + 15.0f, 1e-3f);
}

TEST_F(OrderManagerTest, ALongDeliveryStartsANewRowWhereTheSceneSaysSo) {
  testsupport::SetCash(5000);
  orders->packageSpawnDistance = 1;
  // Three to a row, 1 apart, with rows 2 apart: the first three boxes stand at x + 0, 1 and 2, and
  // the fourth goes back to x + 0 at z + 2.
  orders->boxesPerRow = 3;
  orders->rowSpacing = 2;
  OpenMenu();
  Plus(0, 4);
  const auto before = Boxes();
  PlaceOrder();
  world->Advance(30.2f);
  const auto boxes = NewBoxes(before);
  ASSERT_EQ(boxes.size(), 4u);
  const glm::vec3 first = orders->packageSpawnPoint->position();
  EXPECT_NEAR(boxes[2]->transform().position().x, first.x + 2, 1e-3f);
  EXPECT_NEAR(boxes[3]->transform().position().x, first.x, 1e-3f);
  EXPECT_NEAR(boxes[3]->transform().position().z, first.z + 2, 1e-3f);
}

// Boxes not yet taken keep their spots: the next delivery fills the free
// spots around them, one box to a spot, never inside another box.
TEST_F(OrderManagerTest, ADeliveryTakesTheFreeSpotsBesideTheBoxesStillWaiting) {
  testsupport::SetCash(5000);
  OpenMenu();
  Plus(0, 5);
  PlaceOrder();
  world->Advance(30.2f);
  world->Step(2);
  // The player takes the second and the fourth of the row away.
  auto row = Boxes();
  std::vector<Box*> first;
  // Keeps the boxes whose z matches the spawn point's, that is, the first row. They are sorted by
  // x below, so that indices 1 and 3 are the second and fourth spots.
  for (Box* b : row)
    if (std::abs(b->transform().position().z - orders->packageSpawnPoint->position().z) < 0.05f)
      first.push_back(b);
  std::sort(first.begin(), first.end(),
            [](Box* a, Box* b) { return a->transform().position().x < b->transform().position().x; });
  ASSERT_GE(first.size(), 5u);
  scene().Destroy(first[1]->object());
  scene().Destroy(first[3]->object());
  world->Step();
  const size_t standing = Boxes().size();

  OpenMenu();
  Plus(1, 10);
  PlaceOrder();
  world->Advance(30.2f);
  world->Step(2);
  const auto all = Boxes();
  ASSERT_EQ(all.size(), standing + 10);
  // Compares each pair once, by distance on the floor alone (x and z), so boxes at different
  // heights over one spot would still count as meeting.
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      const glm::vec3 a = all[i]->transform().position(), b = all[j]->transform().position();
      EXPECT_GE(glm::length(glm::vec2(a.x - b.x, a.z - b.z)), 0.5f)
          << "boxes " << i << " and " << j << " meet";
    }
  // The freed spots are taken first.
  const glm::vec3 second = first[0]->transform().position() + glm::vec3(orders->packageSpawnDistance, 0, 0);
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](Box* b) {
    const glm::vec3 at = b->transform().position();
    return glm::length(glm::vec2(at.x - second.x, at.z - second.z)) < 0.05f &&
           b->Kind() == ItemType::RarePack;
  }));
}

// Fixture for the rewarded ad that cuts the countdown short. The base SetUp has to run first,
// because it prepares the world that is advanced here until the ad has loaded.
class OrderSkipTest : public OrderManagerTest {
 protected:
  void SetUp() override {
    OrderManagerTest::SetUp();
    world->Advance(0.6f);  // the rewarded ad has loaded
    testsupport::SetCash(500);
  }
  engine::ui::Button& Skip() {
    return *engine::ui::Find<engine::ui::Button>(orders->timerPanel->transform(), "Skip");
  }
};

TEST_F(OrderSkipTest, WatchingTheAdDeliversOnTheNextFrameAndCostsNothing) {
  OpenMenu();
  Plus(1, 2);
  const auto before = Boxes();
  PlaceOrder();
  const game::Money cash = PlayerPrefManager::GetCash();
  ASSERT_TRUE(Skip().Press());
  EXPECT_TRUE(world->log().Contains("Skip Timer"));
  // Delivered within a frame of the reward, long before the countdown ends.
  ASSERT_TRUE(world->RunUntil([&] { return orders->isTimerSkipped() || !NewBoxes(before).empty(); }, 10));
  if (NewBoxes(before).empty()) world->Step();
  EXPECT_EQ(NewBoxes(before).size(), 2u);
  EXPECT_GT(orders->timeRemaining(), 20.0f);
  EXPECT_FALSE(orders->isTimerSkipped());
  EXPECT_EQ(PlayerPrefManager::GetCash(), cash);
}

TEST_F(OrderSkipTest, ARewardWithNoDeliveryOnItsWayDoesNotCutTheNextCountdown) {
  // The reward arrives with no order under way. If the flag were kept, the order below would be
  // delivered at once instead of still counting down after 5 seconds.
  orders->WatchAdForSkip();
  EXPECT_FALSE(orders->isTimerSkipped());
  OpenMenu();
  Plus(0);
  const auto before = Boxes();
  PlaceOrder();
  world->Advance(5);
  EXPECT_TRUE(NewBoxes(before).empty());
  EXPECT_TRUE(orders->isCountingDown());
}

TEST_F(OrderSkipTest, SkippingWithNoAdReadyKeepsTheCountdownGoing) {
  OpenMenu();
  Plus(0);
  PlaceOrder();
  ASSERT_TRUE(Skip().Press());  // shows the loaded ad; the second press finds none
  // Closed after 0.2 seconds, before the ad has run its course, so it earns no skip. The second
  // press then has no ad to show, and the countdown must still be running 4 seconds later.
  world->Advance(0.2f);
  AdsManager::Instance->adPanel->Close();
  ASSERT_TRUE(Skip().Press());
  world->Advance(4);
  EXPECT_FALSE(orders->isTimerSkipped());
  EXPECT_TRUE(orders->isCountingDown());
}

TEST_F(OrderManagerTest, EnablingTheLaptopAsksForTheBanner) {
  const int before = world->log().Count("Loading banner ad.");
  orders->SetEnabled(false);
  orders->SetEnabled(true);
  EXPECT_EQ(world->log().Count("Loading banner ad."), before + 1);
}

}  // namespace
}  // namespace game::testing
