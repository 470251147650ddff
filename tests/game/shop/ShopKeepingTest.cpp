// The shop kept between runs: what a player stocks, prices and orders is
// there again after quitting, and a damaged kept shop loads what it can.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/GameConstants.h"
#include "game/shop/ShopKeeper.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/ordering/OrderManager.h"
#include "game/shop/ordering/ShopManager.h"
#include "tests/game/shop/PlayerDriver.h"
#include "tests/support/Cash.h"

namespace game::testing {

using engine::testing::TestWorld;

// Each test has a temporary folder whose prefs.sqlite holds the kept shop. Start builds the shop
// from that folder, and world.reset() stands for quitting, so a reset followed by Start is the
// next run of the game. The database is edited or read by hand only while no world is running.
class ShopKeepingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = engine::testing::MakeTempFolder("pp-keep");
    engine::Log::AddSink(log_);
  }
  void TearDown() override {
    // The world goes before the folder it works in, and the log sink stays until the world has
    // gone.
    world.reset();
    engine::Log::RemoveSink(log_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  void Start() {
    // Ends any earlier run before its store is opened below; on the first call there is nothing to
    // end.
    world.reset();
    // Past the first visit's tutorial, which starts every visit at 500.
    engine::KeyValueStore(folder_ / "prefs.sqlite").SetInt(PlayerPrefManager::SnopTutorialKey, 1);
    // The store above is a temporary and is destroyed at the end of its statement, before the shop
    // starts on the same folder.
    world = StartShop(folder_);
    world->Step(3);  // the box in hand goes back into it once its items are made
  }
  // These helpers look things up on each call, because every Start builds a new scene and
  // references into the old one are dead. They need a running world.
  ShopKeeper& Keeper() { return *world->scene().FindObjectOfType<ShopKeeper>(); }
  Shelf& ShelfAt(const char* path) { return *world->scene().Find(path)->GetComponent<Shelf>(); }
  int Boxes() { return static_cast<int>(world->scene().FindObjectsOfType<Box>().size()); }
  void Press(engine::Key key) { game::testing::Press(*world, key); }
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }

  std::filesystem::path folder_;
  std::shared_ptr<engine::LogCapture> log_ = std::make_shared<engine::LogCapture>();
  std::unique_ptr<TestWorld> world;
};

TEST_F(ShopKeepingTest, AShopStockedPricedAndLeftIsTheSameShopOnTheNextRun) {
  Start();
  EXPECT_FALSE(Keeper().wasKept());
  EXPECT_EQ(Boxes(), 2) << "a new shop has its two starter boxes";
  testsupport::SetCash(500);

  // Five packs on a shelf, priced on the panel; the box with the rest in hand.
  Box* box = PickUpBox(*world, ItemType::BasicPack);
  ASSERT_NE(box, nullptr);
  engine::SceneObject& shelfObject = *world->scene().Find("Rack 1/Shelf 2");
  const glm::vec3 shelfAt = shelfObject.transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(*world, shelfAt, shelfAt + glm::vec3(0, 0, 1.6f));
  // Five of the box's twelve packs go on the shelf, which leaves the 7 looked for in hand after
  // the restart.
  for (int i = 0; i < 5; ++i) Press(engine::Key::E);
  world->Advance(0.6f);
  LookAt(*world, ShelfAt("Rack 1/Shelf 2").priceTag->transform().position());
  Press(engine::Key::F);
  engine::ui::Find<engine::ui::Slider>(world->scene(), "HUD/PricePanel/Window/Sell")->Slide(2.5f);
  engine::ui::Find<engine::ui::Button>(world->scene(), "HUD/PricePanel/Window/Done")->Press();
  world->Step(2);

  // Two boxes of rare packs ordered and paid for, the shop opened.
  OrderManager& orders = *OrderManager::Instance;
  // One box per call, so the order brings the two extra boxes counted near the end.
  orders.AddItemToCart(orders.availableItems[1], 1);
  orders.AddItemToCart(orders.availableItems[1], 1);
  orders.PlaceOrder();
  ASSERT_TRUE(orders.isOrderPlaced);
  // Lets part of the delivery time pass, so the next run has to carry on the countdown instead of
  // beginning it again.
  world->Advance(10);
  ShopManager::Instance->OpenShop();
  world->Advance(1.5f);
  // The snapshot and the cash are taken as the last thing before quitting, with the order already
  // paid for.
  const ShopWorld before = Keeper().GatherShop();
  const Money cash = PlayerPrefManager::GetCash();
  // Guards the comparison below, which two empty lists would also pass.
  ASSERT_EQ(before.shelves.size(), 12u);

  world.reset();  // quitting
  // Statics outlive the world inside one test process, as they would not outlive a real quit. Left
  // set, isShopOpen would let the check for an open shop pass without anything being loaded.
  ShopManager::isShopOpen = false;
  GameConstants::totalCustomerServed = 0;
  Start();
  EXPECT_TRUE(Keeper().wasKept());
  EXPECT_FALSE(Keeper().keptAt().empty());
  EXPECT_TRUE(Keeper().notLoaded().empty());
  ShopWorld after = Keeper().GatherShop();
  EXPECT_EQ(after.shelves, before.shelves);
  EXPECT_EQ(after.kindPrices, before.kindPrices);
  EXPECT_EQ(after.orderBoxes, before.orderBoxes);
  // Start runs a few steps of its own, so the countdown may already have moved a little.
  EXPECT_NEAR(after.orderSecondsLeft, before.orderSecondsLeft, 0.2f);
  EXPECT_TRUE(after.open);
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(after.boxes.size(), before.boxes.size()) << "no starter boxes for a kept shop";
  for (size_t i = 0; i < after.boxes.size(); ++i) {
    EXPECT_EQ(after.boxes[i].kind, before.boxes[i].kind);
    EXPECT_EQ(after.boxes[i].inHand, before.boxes[i].inHand);
    EXPECT_EQ(after.boxes[i].sellCents, before.boxes[i].sellCents);
    // A held box goes where the player holds it, so its place is compared only when it is not in
    // hand.
    if (!after.boxes[i].inHand) {
      EXPECT_LT(glm::distance(after.boxes[i].at, before.boxes[i].at), 0.05f);
    }
  }
  EXPECT_EQ(ShelfAt("Rack 1/Shelf 2").itemCount(), 5);
  EXPECT_EQ(ShelfAt("Rack 1/Shelf 2").priceTagText->text, "Price: $2.50");
  PlayerInteraction& player = *world->scene().FindObjectOfType<PlayerInteraction>();
  ASSERT_NE(player.heldBox(), nullptr);
  EXPECT_EQ(player.heldBox()->itemCount(), 7);
  EXPECT_EQ(PlayerPrefManager::GetCash(), cash);

  // The order paid for arrives when its time is up, and is not paid again;
  // the box in hand goes on stocking.
  world->Advance(after.orderSecondsLeft + 1);
  EXPECT_EQ(Boxes(), static_cast<int>(before.boxes.size()) + 2);
  EXPECT_EQ(PlayerPrefManager::GetCash(), cash);
  const glm::vec3 again =
      world->scene().Find("Rack 1/Shelf 2")->transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(*world, again, again + glm::vec3(0, 0, 1.6f));
  Press(engine::Key::E);
  world->Advance(0.6f);
  EXPECT_EQ(ShelfAt("Rack 1/Shelf 2").itemCount(), 6);
  EXPECT_EQ(player.heldBox()->itemCount(), 6);
}

TEST_F(ShopKeepingTest, ADamagedKeptShopLoadsWhatCanBeReadAndKeepsTheRestAside) {
  Start();
  Box* box = PickUpBox(*world, ItemType::BasicPack);
  ASSERT_NE(box, nullptr);
  const glm::vec3 shelfAt =
      world->scene().Find("Rack 1/Shelf 2")->transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(*world, shelfAt, shelfAt + glm::vec3(0, 0, 1.6f));
  for (int i = 0; i < 3; ++i) Press(engine::Key::E);
  // Quitting first means the shop is already kept when the rows are changed, so saving cannot
  // overwrite them.
  world.reset();

  // Four things that cannot load as they stand: an unknown kind, an unknown shelf, a box far off
  // the lot and an unknown card. The UPDATE changes one row, since of the two starter boxes one is
  // in hand.
  Sql("INSERT INTO shop_shelves VALUES('Rack 2/Shelf 1', 'MegaPack', 300);"
      "INSERT INTO shop_shelves VALUES('Rack 9/Shelf 9', 'RarePack', 300);"
      "UPDATE shop_boxes SET x = 500 WHERE in_hand = 0;"
      "INSERT INTO shop_tables VALUES('Display Table 1/Slot 1', 'no-such-card', 100);");
  log_->Clear();
  Start();
  EXPECT_EQ(ShelfAt("Rack 1/Shelf 2").itemCount(), 3) << "the readable part loads";
  EXPECT_EQ(Keeper().notLoaded().size(), 4u);
  // Although four rows are damaged, the log gets a single sentence for the whole load.
  int sentences = 0;
  for (const auto& line : log_->Lines())
    if (line.text.find("The kept shop was loaded without") != std::string::npos) ++sentences;
  EXPECT_EQ(sentences, 1);
  // The box that stood off the lot waits at the delivery point.
  ASSERT_EQ(Boxes(), 2);
  for (Box* b : world->scene().FindObjectsOfType<Box>())
    if (b != world->scene().FindObjectOfType<PlayerInteraction>()->heldBox()) {
      EXPECT_LT(glm::distance(b->transform().position(),
                              world->scene().Find("Delivery Point")->transform().position()),
                2.0f);
    }
  world.reset();

  std::vector<engine::StoreRow> aside;
  std::string error;
  engine::KeyValueStore store(folder_ / "prefs.sqlite");
  ASSERT_TRUE(store.ReadTable("aside", {"source", "reason"}, aside, error)) << error;
  ASSERT_EQ(aside.size(), 4u);
  // Each row comes back in the order of the columns asked for: source is the table it came from,
  // reason a text that names what was wrong.
  EXPECT_EQ(std::get<std::string>(aside[0][0]), "shop_shelves");
  EXPECT_NE(std::get<std::string>(aside[0][1]).find("MegaPack"), std::string::npos);
}

}  // namespace game::testing

namespace game::testing {

// Settings' "Start over" for the shop, behind its confirmation: Cancel keeps
// the shop; Start over brings a new one, with the cash and cards as they were.
TEST_F(ShopKeepingTest, StartingTheShopOverFromTheSettingsBringsANewShopAndKeepsTheCash) {
  Start();
  testsupport::SetCash(321);
  PickUpBox(*world, ItemType::BasicPack);
  const glm::vec3 shelfAt =
      world->scene().Find("Rack 1/Shelf 2")->transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(*world, shelfAt, shelfAt + glm::vec3(0, 0, 1.6f));
  Press(engine::Key::E);
  world->Advance(0.6f);
  ASSERT_EQ(ShelfAt("Rack 1/Shelf 2").itemCount(), 1);
  auto click = [&](const std::string& path) {
    auto* button = engine::ui::Find<engine::ui::Button>(world->scene(), path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->Press()) << path;
    world->Step();
  };
  const std::string settings = "HUD/SettingsPanel/Window/";
  // The panel starts hidden, so the search has to include inactive objects.
  world->scene().FindIncludingInactive("SettingsPanel")->SetActive(true);
  click(settings + "StartOverShop");
  EXPECT_TRUE(world->scene().Find("HUD/SettingsPanel/ConfirmStartOver")->activeInHierarchy());
  click("HUD/SettingsPanel/ConfirmStartOver/Window/No");
  world->Step(2);
  EXPECT_EQ(ShelfAt("Rack 1/Shelf 2").itemCount(), 1) << "Cancel keeps the shop";

  click(settings + "StartOverShop");
  click("HUD/SettingsPanel/ConfirmStartOver/Window/Yes");
  // Gives the new shop time to be built; ShelfAt and Boxes then look into it afresh.
  world->Step(4);
  EXPECT_EQ(ShelfAt("Rack 1/Shelf 2").itemCount(), 0);
  EXPECT_EQ(Boxes(), 2) << "a new shop has its starter boxes";
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(321));
  EXPECT_FALSE(ShopManager::isShopOpen);
  // A second run shows that the fresh shop was kept, and not just shown on screen.
  world.reset();
  Start();
  EXPECT_EQ(ShelfAt("Rack 1/Shelf 2").itemCount(), 0) << "and it stays new after quitting";
  EXPECT_EQ(Boxes(), 2);
}

}  // namespace game::testing

namespace game::testing {

// Items a customer took and had not paid for count as still on their shelf;
// when the shelf was filled again meanwhile they wait in a box instead of
// being lost.
TEST_F(ShopKeepingTest, UnpaidItemsAShelfHasNoRoomForAreKeptInABoxAtTheDelivery) {
  Start();
  PickUpBox(*world, ItemType::BasicPack);
  const glm::vec3 shelfAt =
      world->scene().Find("Rack 1/Shelf 2")->transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(*world, shelfAt, shelfAt + glm::vec3(0, 0, 1.6f));
  // Empties the whole starter box onto the shelf's twelve points.
  for (int i = 0; i < 12; ++i) Press(engine::Key::E);
  world->Advance(0.6f);
  Shelf& shelf = ShelfAt("Rack 1/Shelf 2");
  ASSERT_EQ(shelf.itemCount(), 12);
  // Customers take all twelve, as their picking does, and have not paid yet;
  // the rare packs go on the emptied shelf meanwhile.
  for (int i = 0; i < 12; ++i) shelf.RemoveItem();
  Box* rare = nullptr;
  for (Box* b : world->scene().FindObjectsOfType<Box>())
    if (b->Kind() == ItemType::RarePack) rare = b;
  ASSERT_NE(rare, nullptr);
  while (Item* next = rare->GetItem()) shelf.AddItem(*next);
  world->Advance(0.6f);
  // With all twelve points taken by rare packs, the shelf has no room for the twelve basic ones
  // still unpaid.
  ASSERT_EQ(shelf.itemType, ItemType::RarePack);
  ASSERT_EQ(shelf.itemCount(), 12);
  const ShopWorld kept = Keeper().GatherShop();
  // Each entry in sellCents is one item: the 12 rare packs on the shelf and the 12 unpaid basic
  // ones make 24.
  int items = 0;
  for (const auto& s : kept.shelves) items += static_cast<int>(s.sellCents.size());
  for (const auto& b : kept.boxes) items += static_cast<int>(b.sellCents.size());
  EXPECT_EQ(items, 24) << "every item of the two starter boxes is kept";

  world.reset();
  Start();
  EXPECT_TRUE(Keeper().notLoaded().empty());
  EXPECT_EQ(ShelfAt("Rack 1/Shelf 2").itemCount(), 12);
  // Adds up over the boxes of that kind, so it does not matter which box holds the packs.
  int basicInBoxes = 0;
  for (const auto& b : Keeper().GatherShop().boxes)
    if (b.kind == ItemType::BasicPack) basicInBoxes += static_cast<int>(b.sellCents.size());
  EXPECT_EQ(basicInBoxes, 12) << "the unpaid packs wait in a box";
}

}  // namespace game::testing
