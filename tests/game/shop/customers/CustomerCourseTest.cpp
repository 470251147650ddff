/*
 * Runs customer visits in a simulated shop: a customer walks to a rack or display table, takes
 * goods, joins the line at the counter and, once served, leaves or plays a game at a table. The
 * tests narrow the choices to one rack, table, buyer kind or random seed, then step the world
 * until a condition holds or a time limit passes. The counter keeps the line, each customer its
 * spot number and the spawner the head count, so the tests often check these against each other.
 * The last tests cover the walkable floor, customers who get stuck and those who wait aside when
 * the line is full.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <glm/gtx/norm.hpp>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWalk.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Find.h"
#include "engine/ui/Text.h"
#include "game/catalogue/CardData.h"
#include "game/shop/customers/WaitingPlaces.h"
#include "game/shop/guidance/StoreObjectiveManager.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/tables/Seat.h"
#include "game/shop/tables/ShopTables.h"
#include "game/shop/tables/Table.h"
#include "game/shop/tables/TableManager.h"
#include "game/shop/tables/TableSlot.h"
#include "tests/game/shop/customers/CustomersFixture.h"
#include "tests/support/Cash.h"

namespace game::testing {

using Kind = StoreNPCController::BuyerKind;

class CustomerCourseTest : public CustomersFixture {
 protected:
  // Walks a customer in and lets it queue; fails the test if it does not.
  StoreNPCController& QueuedCustomer(int rack = 1) {
    // With a single rack to choose from, the customer must go to the one stocked here.
    OnlyRack(rack);
    Stock(*Rack(rack).shelves[0], 2);
    StoreNPCController& c = SendCustomer();
    // Not fatal, because a function that returns a reference can't use ASSERT. The test goes on
    // after a failure, with the customer wherever it got to.
    EXPECT_TRUE(world->RunUntil([&] { return IsQueued(c); }, 60)) << "never queued";
    return c;
  }
  // Flushes first, so that events still held in memory reach the file before it is read. The
  // search includes the quotation marks, so a longer event name that merely contains this one
  // isn't counted. A line counts once, however often the name occurs in it.
  int AnalyticsCount(const std::string& event) {
    auto& facility = world->runtime().Get<engine::AnalyticsFacility>();
    facility.Flush();
    std::ifstream in(facility.file());
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find("\"" + event + "\"") != std::string::npos;
    return n;
  }
  // Card buyers all go to the first display table.
  TableManager& OnlyDisplayTable() {
    TableManager* station = scene().Find("Display Table 1")->GetComponentInChildren<TableManager>();
    EXPECT_NE(station, nullptr);
    // Replaces the shop's whole list of display tables, so card buyers have no other one to pick.
    ShopRacks::Instance->tableManagers = {engine::Ref<TableManager>(station)};
    return *station;
  }
  static CardRef Card() {
    auto card = std::make_shared<CardData>();
    card->cardName = "Test Dragon";
    card->sellPrice = card->marketPrice = testsupport::Dollars(3.5f);
    card->costPrice = testsupport::Dollars(2.0f);
    return card;
  }
  // Distance over the floor alone: height is dropped, so a marker set above or below the
  // customer's origin still counts as reached.
  float DistanceTo(const StoreNPCController& c, const engine::Transform& marker) {
    glm::vec3 d = c.transform().position() - marker.position();
    d.y = 0;
    return glm::length(d);
  }
};

TEST_F(CustomerCourseTest, TheBuyerDrawAtExactlyPointSixBuysPacks) {
  struct Case {
    float value;
    bool card;
  };
  // The limit itself belongs to pack buyers. 0.6000001f is a different float from 0.6f, so the
  // pair of cases pins the comparison as strictly greater. The outer two cases cover both ends of
  // the draw.
  for (const Case& c : {Case{0.0f, false}, Case{0.6f, false}, Case{0.6000001f, true}, Case{1.0f, true}})
    EXPECT_EQ(StoreNPCController::DrawsCardBuyer(c.value), c.card) << c.value;
}

TEST_F(CustomerCourseTest, ThreeCustomersTakeStockAndStandOnTheFirstThreeSpots) {
  // Four packs on each of six shelves, so none of the three customers finds its rack empty.
  for (int r = 1; r <= 3; ++r)
    for (int s = 0; s < 2; ++s) Stock(*Rack(r).shelves[s], 4);
  CustomerSpawner::maxCustomers = 3;
  // Every template becomes a pack buyer; otherwise some of the spawned customers could be card
  // buyers and go to a display table.
  for (auto& t : spawner->customerPrefabs) t = CustomerTemplate(Kind::Packs);
  spawner->StartSpawning();
  ASSERT_TRUE(world->RunUntil(
      [&] {
        auto all = Customers();
        // The size is checked too, because all_of is true for an empty list and would end the wait
        // before anyone had spawned.
        return all.size() == 3 && std::all_of(all.begin(), all.end(), [&](auto* c) { return IsQueued(*c); });
      },
      90));
  world->Advance(2.0f);  // they stay put
  std::vector<int> spots;
  for (StoreNPCController* c : Customers()) {
    spots.push_back(c->currentQueueuIndex);
    EXPECT_FALSE(c->itemList.empty()) << c->object().name << " took nothing";
    // Holds for pack buyers. Card buyers keep a quantity of 0 even when they carry a card, as a
    // later test shows.
    EXPECT_EQ(static_cast<int>(c->itemList.size()), c->quantityOfItems);
    EXPECT_LT(DistanceTo(*c, *counter->queuePositions[c->currentQueueuIndex]), 0.05f);
    EXPECT_TRUE(c->GetComponent<engine::Body>()->isKinematic());
    EXPECT_EQ(c->currentAnimation, "Idle");
  }
  // Who arrives first isn't fixed, so the spots are sorted; the result must hold 0, 1 and 2 once
  // each.
  std::sort(spots.begin(), spots.end());
  EXPECT_EQ(spots, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(counter->indexOfQueue, 3);
  EXPECT_EQ(counter->customerQueue.size(), 3u);
  // The first in line stepped up to the counter and laid out its items.
  StoreNPCController* front = counter->customerQueue.front().get();
  EXPECT_EQ(counter->currentCustomer.get(), front);
  // Compares with the front customer's items alone: those further back still carry theirs.
  EXPECT_EQ(counter->itemOnCounter.size(), front->itemList.size());
  EXPECT_TRUE(world->log().Contains("FinishPlacingItem"));
  // Every rack shelf was freed again once its customer joined the queue.
  for (int r = 1; r <= 3; ++r)
    for (auto& shelf : Rack(r).shelves) EXPECT_TRUE(shelf->IsAvailable());
}

TEST_F(CustomerCourseTest, ALoneCustomerGoesToTheFrontWhateverTheRunningCountSays) {
  for (int r = 1; r <= 3; ++r) Stock(*Rack(r).shelves[0], 4);
  CustomerSpawner::maxCustomers = 1;
  for (auto& t : spawner->customerPrefabs) t = CustomerTemplate(Kind::Packs);
  counter->indexOfQueue = 2;  // left behind by customers who went another way
  spawner->StartSpawning();
  ASSERT_TRUE(world->RunUntil(
      [&] {
        auto all = Customers();
        return all.size() == 1 && IsQueued(*all.front());
      },
      90));
  // The spot comes from the line as it really stands, not from the running count. Taken from the
  // stale 2, it would leave the customer on the third spot with nobody before it. The count is
  // corrected as well, to 1.
  EXPECT_EQ(Customers().front()->currentQueueuIndex, 0);
  EXPECT_EQ(counter->indexOfQueue, 1);
}

TEST_F(CustomerCourseTest, ARackWithoutStockSendsTheCustomerOutAndClosesTheShop) {
  // This rack is deliberately left without stock.
  OnlyRack(2);
  spawner->customerPrefabs = {CustomerTemplate(Kind::Packs)};
  // Longer than the walk in and the walk out together, each of which may take up to 40 s below.
  spawner->spawnInterval = 100;  // one customer
  ASSERT_NE(ShopManager::Instance, nullptr);
  ASSERT_NE(StoreObjectiveManager::Instance, nullptr);
  // Set to a later goal first, so that the change back to PlaceOrder is visible further down.
  StoreObjectiveManager::Instance->currentState = ShopObjectiveState::ServeCustomer;
  spawner->StartSpawning();
  ASSERT_EQ(spawner->currentCustomerCount, 1);
  StoreNPCController* c = Customers().front();
  // The reference turns false once the customer is destroyed, which a raw pointer couldn't show.
  engine::Ref<StoreNPCController> ref(c);
  ASSERT_TRUE(world->RunUntil([&] { return world->log().Contains("currentShelf is null"); }, 40));
  EXPECT_FALSE(spawner->isSpawning);
  EXPECT_FALSE(ShopManager::isShopOpen);
  EXPECT_EQ(spawner->currentCustomerCount, 1) << "still counted until it walks out";
  EXPECT_EQ(StoreObjectiveManager::Instance->currentState, ShopObjectiveState::PlaceOrder);
  // Gives the sign time to finish turning before its angle is read.
  world->Advance(0.6f);
  // Compared without its sign, since 180 and -180 degrees are the same turn.
  EXPECT_NEAR(std::abs(ShopManager::Instance->plateObject->transform().localEulerAngles().y), 180.0f, 0.5f)
      << "the sign shows closed";
  // And the screen says why, once.
  auto* notice = engine::ui::Find<engine::ui::Text>(scene(), "HUD/Gameplay/Notice/Text");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text, "Rack 2 is empty, so the shop has closed: restock it and open the door.");
  ASSERT_TRUE(world->RunUntil([&] { return !ref; }, 40)) << "never left";
  EXPECT_EQ(spawner->currentCustomerCount, 0);
  EXPECT_EQ(AnalyticsCount("CustomerLeaveEmpty"), 1);
  EXPECT_TRUE(counter->customerQueue.empty());

  // The line stays, through a passing notice, until the player opens again;
  // the badge shows the shop closed meanwhile.
  auto* badge = engine::ui::Find<engine::ui::Text>(scene(), "HUD/Gameplay/Shop State/Text");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->text, "Shop closed");
  ShopHud::Instance->ShowNotice("Something else.");
  // Waits until the passing notice has run out; the line about the empty rack must then be back,
  // not blank.
  world->Advance(ShopHud::kNoticeSeconds + 0.5f);
  EXPECT_TRUE(notice->object().activeInHierarchy());
  EXPECT_EQ(notice->text, "Rack 2 is empty, so the shop has closed: restock it and open the door.");
  // The key press is scripted input, so a few frames must run before the shop has reacted to it.
  engine::Input::Current().scripted()->PressKey(engine::Key::O);
  world->Step(3);
  EXPECT_TRUE(ShopManager::isShopOpen);
  EXPECT_EQ(badge->text, "Shop open");
  EXPECT_FALSE(notice->object().activeInHierarchy());
}

TEST_F(CustomerCourseTest, ACustomerTakesNoMoreThanTheShelfHolds) {
  // A fixed draw of 2 for the quantity, against a shelf of one and of two.
  uint32_t seed = 1;
  // Tries seeds until the first draw after seeding is 2. The same seed then serves both cases.
  for (;; ++seed) {
    engine::Random::InitState(seed);
    if (engine::Random::Range(1, 3) == 2) break;
  }
  for (int held : {1, 2}) {
    SCOPED_TRACE(held);
    // The number held doubles as the rack number, so the second case runs at a rack the first one
    // hasn't touched.
    OnlyRack(held);
    Stock(*Rack(held).shelves[0], held);
    StoreNPCController& c = SendCustomer();
    ASSERT_TRUE(world->RunUntil([&] { return c.customAnimationPlaying; }, 40)) << "never reached the rack";
    // Seeded only now, between the start of the animation and the picking, because other draws
    // during the walk would use up the known 2.
    engine::Random::InitState(seed);
    ASSERT_TRUE(world->RunUntil([&] { return c.isPicking; }, 3));
    // The draw is 2 in both cases, so a shelf of one must cut it to 1, while a shelf of two lets
    // it stand.
    EXPECT_EQ(c.quantityOfItems, held);
    ASSERT_TRUE(world->RunUntil([&] { return !c.counterQueue.empty(); }, 3));
    EXPECT_EQ(static_cast<int>(c.itemList.size()), held);
    EXPECT_FALSE(Rack(held).shelves[0]->HasItem());
  }
}

TEST_F(CustomerCourseTest, TwoPackBuyersAtOneRackNeverShareAShelf) {
  OnlyRack(1);
  Stock(*Rack(1).shelves[0], 3);
  Stock(*Rack(1).shelves[1], 3);
  StoreNPCController& first = SendCustomer();
  StoreNPCController& second = SendCustomer();
  // The second one steps into the rack's volume just after the first.
  second.agent->Warp({0, 0, 5});
  second.agent->Stop();  // held back there
  ASSERT_TRUE(world->RunUntil([&] { return first.customAnimationPlaying; }, 40)) << "never reached the rack";
  // Moved in only once the first customer is busy at the rack, so that both visits overlap.
  // Arriving apart, the second could find the first shelf free again and nothing would be proved.
  second.agent->Warp(Rack(1).rackPosition->position() + glm::vec3(1.0f, 0, 0.3f));
  ASSERT_TRUE(world->RunUntil([&] { return first.isPicking && second.isPicking; }, 3));
  ASSERT_TRUE(first.currentShelf && second.currentShelf);
  EXPECT_NE(first.currentShelf.get(), second.currentShelf.get());
  // A shelf is reserved from the picking until its customer joins the queue, which is what keeps
  // the two apart.
  EXPECT_FALSE(first.currentShelf->IsAvailable());
  EXPECT_FALSE(second.currentShelf->IsAvailable());
  // Each frees its shelf as it joins the queue.
  ASSERT_TRUE(
      world->RunUntil([&] { return !first.counterQueue.empty() && !second.counterQueue.empty(); }, 3));
  EXPECT_TRUE(Rack(1).shelves[0]->IsAvailable());
  EXPECT_TRUE(Rack(1).shelves[1]->IsAvailable());
}

TEST_F(CustomerCourseTest, QueueVolumesAndTheLeaveVolumeActOnCustomersOnly) {
  StoreNPCController& c = QueuedCustomer();
  ASSERT_EQ(c.currentQueueuIndex, 0);
  EXPECT_EQ(counter->currentCustomer.get(), &c);
  // A companion put straight into the leave volume stays.
  engine::SceneObject& companion = scene().Spawn(scenes::shop::ShopCompanionTemplate(0),
                                                 scene().Find("Exit Point")->transform().position());
  world->Advance(1.0f);
  EXPECT_FALSE(companion.isDestroyed());
  scene().Destroy(companion);  // it would stand in the way out
  // Paid: with no table to go to it walks straight out and is removed there.
  c.targetTable.reset();
  // Taken before the customer sets off, to notice its removal at the exit.
  engine::Ref<StoreNPCController> ref(c);
  // Called directly in place of a payment; it takes the front customer out of the line and sends
  // it on its way.
  counter->CustomerLeaveQueue();
  EXPECT_TRUE(counter->customerQueue.empty());
  ASSERT_TRUE(world->RunUntil([&] { return !ref; }, 40));
  EXPECT_EQ(spawner->currentCustomerCount, 0);
  EXPECT_TRUE(world->log().Contains("Respawning"));
}

TEST_F(CustomerCourseTest, ATakenTableSendsTheCustomerOutAfterPaying) {
  StoreNPCController& c = QueuedCustomer();
  Table* table = ShopTables::Instance->tables.front().get();
  c.targetTable = table;
  // Occupied after the table was chosen, so the customer must look again when it leaves the line
  // and not rely on the earlier choice.
  table->seats.front()->IsOccupied = true;  // someone else sat down meanwhile
  engine::Ref<StoreNPCController> ref(c);
  counter->CustomerLeaveQueue();
  ASSERT_TRUE(world->RunUntil([&] { return !ref; }, 40));
  // A companion appears only for a customer who sits down, so none may have been spawned.
  EXPECT_TRUE(Companions().empty());
}

TEST_F(CustomerCourseTest, APaidCustomerPlaysAGameWithACompanionAndBothLeave) {
  StoreNPCController& c = QueuedCustomer();
  Table* table = ShopTables::Instance->tables.front().get();
  ASSERT_TRUE(table->IsTableAvailable());
  c.targetTable = table;
  engine::Ref<StoreNPCController> ref(c);
  counter->CustomerLeaveQueue();

  // The customer takes seat 0 and its companion, who appears afterwards, takes seat 1. The game
  // can't start before both are seated.
  ASSERT_TRUE(world->RunUntil([&] { return table->seats[0]->IsOccupied; }, 40)) << "never sat down";
  EXPECT_EQ(table->seats[0]->CurrentNPC.get(), &c);
  ASSERT_TRUE(world->RunUntil([&] { return !Companions().empty(); }, 3));
  EXPECT_EQ(c.currentAnimation, "Sit");
  StoreNPCCompanion* companion = Companions().front();
  EXPECT_EQ(c.storeNPCCompanion.get(), companion);
  EXPECT_EQ(companion->targetTable.get(), table);

  ASSERT_TRUE(world->RunUntil([&] { return table->seats[1]->IsOccupied; }, 40))
      << "the companion never sat down";
  EXPECT_EQ(table->seats[1]->CurrentNPCCompanion.get(), companion);
  EXPECT_FALSE(table->isReadyToPlay);
  // Brackets the delay between the companion sitting down and the table being ready: not yet at
  // 0.95 s, and there after at most 1.1 s more, about two seconds in all.
  world->Advance(0.95f);
  EXPECT_FALSE(table->isReadyToPlay) << "ready before a second had passed";
  ASSERT_TRUE(world->RunUntil([&] { return table->isReadyToPlay; }, 1.1f)) << "not ready within 2 s";
  EXPECT_TRUE(table->cards->activeSelf());
  // Lets the two players notice that the table is ready and change their animation.
  world->Step(2);
  EXPECT_EQ(c.currentAnimation, "Play");
  EXPECT_TRUE(c.cards->activeSelf());
  EXPECT_EQ(companion->currentAnimation, "Play");

  // The game ends within 15 s; the table is free and both walk out.
  engine::Ref<StoreNPCCompanion> companionRef(companion);
  // Half a second above the longest game, as slack for the step in which it ends.
  ASSERT_TRUE(world->RunUntil([&] { return !table->isReadyToPlay; }, 15.5f));
  EXPECT_TRUE(table->IsTableAvailable());
  EXPECT_FALSE(table->cards->activeSelf());
  // Both must be gone, since either one left behind would keep standing in the shop.
  ASSERT_TRUE(world->RunUntil([&] { return !ref && !companionRef; }, 60));
  EXPECT_EQ(AnalyticsCount("CustomerPlayCards"), 1);
  EXPECT_EQ(spawner->currentCustomerCount, 0);
}

}  // namespace game::testing

namespace game::testing {

TEST_F(CustomerCourseTest, TwoCardBuyersOnOneSlotTheSecondGetsNothing) {
  TableManager& station = OnlyDisplayTable();
  ASSERT_FALSE(station.tableSlots.empty());
  TableSlot& slot = *station.tableSlots.front();
  ASSERT_TRUE(slot.TryPlace(Card()));
  world->Advance(0.6f);
  StoreNPCController& first = SendCustomer(Kind::Card);
  StoreNPCController& second = SendCustomer(Kind::Card);
  second.agent->Warp({0, 0, 5});
  second.agent->Stop();  // held back there
  ASSERT_TRUE(world->RunUntil([&] { return first.customAnimationPlaying; }, 40)) << "never reached the table";
  // Put beside the table while the first buyer is still busy there, so both choose before the card
  // is taken.
  second.agent->Warp(station.tablePosition->position() + glm::vec3(0.2f, 0, 0));
  ASSERT_TRUE(world->RunUntil([&] { return first.isPicking && second.isPicking; }, 3));
  // Unlike rack shelves, a slot can be chosen by two buyers at once. The card goes to one of them,
  // and the other joins the line with an empty list, which is why the counter ends at 2.
  EXPECT_EQ(first.currentShelf.get(), second.currentShelf.get()) << "slots are not reserved";
  ASSERT_TRUE(
      world->RunUntil([&] { return !first.counterQueue.empty() && !second.counterQueue.empty(); }, 3));
  EXPECT_EQ(first.itemList.size(), 1u);
  EXPECT_TRUE(first.itemList.front()->isTradingCard || first.itemList.front()->type == ItemType::None);
  EXPECT_TRUE(second.itemList.empty());
  // The quantity plays no part for card buyers; their item list tells what they took.
  EXPECT_EQ(first.quantityOfItems, 0);
  EXPECT_EQ(second.quantityOfItems, 0);
  EXPECT_TRUE(slot.IsAvailable()) << "the slot takes a new card";
  EXPECT_EQ(counter->indexOfQueue, 2);
}

TEST_F(CustomerCourseTest, ACardBuyerAtEmptySlotsLeavesWithoutBuying) {
  OnlyDisplayTable();
  StoreNPCController& c = SendCustomer(Kind::Card);
  engine::Ref<StoreNPCController> ref(c);
  // No card was placed, so the search for a slot must fail.
  ASSERT_TRUE(world->RunUntil([&] { return world->log().Contains("No available table slot found."); }, 40));
  ASSERT_TRUE(world->RunUntil([&] { return !ref; }, 40)) << "never left";
  // The event belongs to customers who find a rack empty; a card buyer without a card doesn't send
  // it.
  EXPECT_EQ(AnalyticsCount("CustomerLeaveEmpty"), 0);
  EXPECT_EQ(counter->indexOfQueue, 0);
}

}  // namespace game::testing

namespace game::testing {

TEST_F(CustomerCourseTest, MovingAlongTheLineACustomerPassesOtherSpotsToItsOwn) {
  StoreNPCController& c = QueuedCustomer();
  ASSERT_EQ(c.currentQueueuIndex, 0);
  // Sent two spots down the line, as a renumbering might: spot 1 lies between.
  c.ResetState();
  // The new spot number and the cleared flag are set before the walk begins, so the customer
  // already has its new goal when it passes spot 1.
  c.currentQueueuIndex = 2;
  c.isSetToQueue = false;
  c.NavigateToDestination(*counter->queuePositions[2]);
  ASSERT_TRUE(world->RunUntil([&] { return c.isSetToQueue; }, 10));
  world->Advance(0.5f);
  // If spot 1 had stopped it, the customer would stand a whole spot short and fail here, even
  // though it counts as queued.
  EXPECT_LT(DistanceTo(c, *counter->queuePositions[2]), 0.05f);
}

}  // namespace game::testing

namespace game::testing {

// Behind the counter and round the laptop desk is the shopkeeper's side: no
// walkable floor there, so nobody can be put or pushed there.
TEST_F(CustomerCourseTest, BehindTheCounterAndTheDeskIsNoCustomersGround) {
  const auto& mesh = world->runtime().Get<engine::NavMesh>();
  const struct {
    const char* where;
    glm::vec3 at;
  } cases[] = {{"behind the counter", {8.0f, 0, 3.0f}},
               {"behind the laptop desk", {9.70f, 0, -6.68f}},
               {"between the desk and the back wall", {8.3f, 0, -6.7f}}};
  for (const auto& c : cases) {
    // Searches half a metre around each point, so a walkable strip close by fails the test as
    // well. The line's spots are looked up with a narrower 0.2 m, to show that the floor is right
    // at them.
    const std::optional<glm::vec3> walkable = mesh.SamplePosition(c.at, 0.5f);
    EXPECT_FALSE(walkable.has_value()) << c.where;
  }
  // The line's own spots stay walkable.
  for (auto& spot : counter->queuePositions)
    EXPECT_TRUE(mesh.SamplePosition(spot->position(), 0.2f).has_value());
}

// Nobody is shoved: customers are moved by their agents alone.
TEST_F(CustomerCourseTest, ACustomerIsNeverPushedByTheSimulation) {
  StoreNPCController& c = SendCustomer();
  // A kinematic body isn't moved by forces or contacts in the simulation, so other bodies can't
  // push it off its path.
  EXPECT_TRUE(c.GetComponent<engine::Body>()->isKinematic());
}

// A customer carried off its way (here: put behind the desk while walking to
// the line) is back on the floor after a while, says where it was stuck,
// and reaches its place.
TEST_F(CustomerCourseTest, AStuckCustomerIsPutBackOnItsWayAndReachesTheLine) {
  OnlyRack(1);
  Stock(*Rack(1).shelves[0], 2);
  StoreNPCController& c = SendCustomer();
  // Waits for the moment the shopping is done and spot 0 is assigned, while the customer still has
  // to walk there.
  ASSERT_TRUE(world->RunUntil([&] { return c.isDoneShopping() && c.currentQueueuIndex == 0; }, 60));
  world->Step(10);
  // Sets the transform directly, past the agent, to reach a point with no walkable floor; the test
  // above uses the same one.
  c.transform().SetPosition({9.70f, 0, -6.68f});
  // Stops a second before the limit, to show that the customer isn't given up too soon.
  world->Advance(engine::kStuckSeconds - 1.0f);
  EXPECT_FALSE(world->log().ContainsSubstring("made no progress")) << "too early";
  ASSERT_TRUE(world->RunUntil([&] { return IsQueued(c); }, 40)) << "never reached the line";
  // The expected text is a literal that includes the time limit and the position to two decimals,
  // so a change to either must be repeated here.
  EXPECT_TRUE(world->log().ContainsSubstring(
      "Customer made no progress towards Queue Spot 0 for 20 s, stuck at (9.70, 0.00, -6.68)"));
  world->Advance(0.5f);
  EXPECT_LT(DistanceTo(c, *counter->queuePositions[0]), 0.05f);
}

}  // namespace game::testing

namespace game::testing {

// Waiting places lie on the customers' floor, apart from each other and
// outside every volume, which would otherwise start a visit or stop a
// waiting customer in line.
TEST_F(CustomerCourseTest, WaitingPlacesAreFloorOutsideEveryVolume) {
  auto* waiting = scene().FindObjectOfType<WaitingPlaces>(true);
  ASSERT_NE(waiting, nullptr);
  ASSERT_GE(waiting->places.size(), 30u);
  const auto& mesh = world->runtime().Get<engine::NavMesh>();
  std::vector<engine::BoxShape*> volumes;
  for (engine::BoxShape* box : scene().FindObjectsOfType<engine::BoxShape>())
    if (box->isTrigger) volumes.push_back(box);
  // Without this check, a shop with no volumes would pass the loop below without testing anything.
  ASSERT_FALSE(volumes.empty());
  for (size_t i = 0; i < waiting->places.size(); ++i) {
    const glm::vec3 at = waiting->places[i]->position();
    const std::string name = waiting->places[i]->object().name;
    EXPECT_TRUE(mesh.SamplePosition(at, 0.05f).has_value()) << name << " is not walkable";
    for (engine::BoxShape* box : volumes) {
      // A customer's body (0.3 m) standing there stays out of the volume.
      const glm::vec3 local = box->transform().InverseTransformPoint(at) - box->center;
      // Half the size plus the body's 0.3 m: for a box 2 m wide the limit is 1.3 m, so a place 1.2
      // m from its centre is refused.
      const glm::vec3 half = box->size / 2.0f + glm::vec3(0.3f);
      EXPECT_FALSE(std::abs(local.x) < half.x && std::abs(local.z) < half.z)
          << name << " is in " << box->object().name;
    }
    // Compares with the earlier places only, so each pair is checked once. At 0.8 m apart, two
    // bodies of 0.3 m radius keep 0.2 m between them.
    for (size_t j = 0; j < i; ++j) EXPECT_GE(glm::distance(at, waiting->places[j]->position()), 0.8f) << name;
  }
}

// Eight buyers for one rack and a line of six: no more than the rack's
// room stand at it, and those who find the line full wait aside, out of
// everyone's way, until the line moves up.
TEST_F(CustomerCourseTest, ThoseWithoutRoomWaitAsideUntilTheLineMovesUp) {
  OnlyRack(1);
  for (auto& shelf : Rack(1).shelves) Stock(*shelf, 3);
  // Two more than the line's six spots, so exactly two must wait aside.
  CustomerSpawner::maxCustomers = 8;
  for (auto& t : spawner->customerPrefabs) t = CustomerTemplate(Kind::Packs);
  // A short interval, so that the buyers crowd the rack instead of coming one by one.
  spawner->spawnInterval = 0.3f;
  spawner->StartSpawning();
  auto* waiting = scene().FindObjectOfType<WaitingPlaces>(true);
  ASSERT_NE(waiting, nullptr);
  auto atAWaitingPlace = [&](const StoreNPCController& c) {
    for (auto& place : waiting->places)
      if (DistanceTo(c, *place) < 0.05f) return true;
    return false;
  };
  // The peak is gathered inside the condition, on each check, because by the time the wait ends
  // the crowd at the rack has gone.
  int mostAtTheRack = 0;
  const glm::vec3 rack = Rack(1).rackPosition->position();
  ASSERT_TRUE(world->RunUntil(
      [&] {
        int atRack = 0, queued = 0, waitingAside = 0;
        for (StoreNPCController* c : Customers()) {
          // Leaves out those who have finished or wait aside, as they may pass near the rack
          // without taking room at it.
          if (!c->isDoneShopping() && !c->isWaiting() &&
              glm::distance(c->transform().position(), rack) < 1.6f)
            ++atRack;
          queued += IsQueued(*c);
          waitingAside +=
              c->isDoneShopping() && c->isWaiting() && !c->agent->enabled() && atAWaitingPlace(*c);
        }
        mostAtTheRack = std::max(mostAtTheRack, atRack);
        return queued == 6 && waitingAside == 2;
      },
      120));
  EXPECT_LE(mostAtTheRack, 3);
  // The line moves up: the first who waited takes the last spot.
  StoreNPCController* seventh = counter->customerQueue[6].get();
  ASSERT_NE(seventh, nullptr);
  counter->CustomerLeaveQueue();
  // When the front customer leaves, everyone moves up by one, which takes the seventh from index 6
  // to 5, the last real spot.
  ASSERT_TRUE(world->RunUntil([&] { return IsQueued(*seventh) && seventh->currentQueueuIndex == 5; }, 30));
  EXPECT_FALSE(seventh->isWaiting());
  // Standing aside for a long time must not be taken for being stuck.
  EXPECT_FALSE(world->log().ContainsSubstring("made no progress"));
}

}  // namespace game::testing
