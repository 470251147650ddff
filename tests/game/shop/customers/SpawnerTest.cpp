/*
 * Checks how the spawner counts customers and when it starts, stops and restarts. The scene's
 * templates are swapped for figures without behaviour, and two numbers are compared: the spawner's
 * currentCustomerCount and Spawned(), which counts the figures really in the scene. They drift
 * apart on purpose, since CustomerLeftStore lowers the first without removing a figure. Log lines
 * show which branch of a restart was taken.
 */
#include <gtest/gtest.h>

#include "tests/game/shop/customers/CustomersFixture.h"

namespace game::testing {

namespace {

// Figures that stand where they appear, so the count changes only by the
// spawner's own operations.
engine::Template Dummy(const char* name) {
  return {name, [](engine::SceneObject&) {}};
}

}  // namespace

class SpawnerTest : public CustomersFixture {
 protected:
  // The base SetUp has to run first, because it loads the shop and finds the spawner whose
  // templates are replaced here.
  void SetUp() override {
    CustomersFixture::SetUp();
    spawner->customerPrefabs = {Dummy("Shopper A"), Dummy("Shopper B"), Dummy("Shopper C")};
  }
  // Adds 1 for each object that bears one of the three names and is not marked destroyed, so it
  // relies on spawned objects keeping their template's name.
  int Spawned() {
    int n = 0;
    for (const char* name : {"Shopper A", "Shopper B", "Shopper C"})
      for (auto* o : scene().AllObjects()) n += o->name == name && !o->isDestroyed();
    return n;
  }
};

TEST_F(SpawnerTest, OpeningSpawnsAtOnceThenEveryIntervalUpToTheLimit) {
  ASSERT_FALSE(spawner->isSpawning);
  spawner->StartSpawning();
  EXPECT_TRUE(ShopManager::isShopOpen);
  EXPECT_EQ(spawner->currentCustomerCount, 1);
  world->Advance(spawner->spawnInterval - 0.1f);
  EXPECT_EQ(spawner->currentCustomerCount, 1);
  world->Advance(0.2f);
  EXPECT_EQ(spawner->currentCustomerCount, 2);
  // By now 6.1 intervals have passed since opening. With one customer at once and one per interval
  // that would make 7, so 5 shows the limit at work.
  world->Advance(spawner->spawnInterval * 5);
  EXPECT_EQ(spawner->currentCustomerCount, 5);
  EXPECT_EQ(Spawned(), 5);
  EXPECT_EQ(spawner->runningRoutineCount(), 0) << "every routine ends at a full shop";
}

// At a full shop the count goes 5, 4 and back to 5 within the call, while the figures rise to 6
// because the one that left still stands there. After closing, the count drops to 4 and stays
// there.
TEST_F(SpawnerTest, ADepartureFromAFullShopBringsANewCustomerAtOnce) {
  spawner->StartSpawning();
  world->Advance(spawner->spawnInterval * 5);
  ASSERT_EQ(spawner->currentCustomerCount, 5);
  spawner->CustomerLeftStore();
  EXPECT_EQ(spawner->currentCustomerCount, 5);
  EXPECT_EQ(Spawned(), 6);
  // Closed: a departure brings nobody.
  spawner->StopSpawning();
  EXPECT_FALSE(ShopManager::isShopOpen);
  spawner->CustomerLeftStore();
  world->Advance(spawner->spawnInterval * 2);
  EXPECT_EQ(spawner->currentCustomerCount, 4);
  EXPECT_EQ(Spawned(), 6);
}

// The second call is logged but adds neither a customer nor a routine. Two routines would have
// made the count 3 after one interval instead of 2.
TEST_F(SpawnerTest, StartingTwiceRunsOneRoutine) {
  spawner->StartSpawning();
  spawner->StartSpawning();
  EXPECT_EQ(world->log().Count("StartSpawn"), 2);
  EXPECT_EQ(spawner->runningRoutineCount(), 1);
  EXPECT_EQ(spawner->currentCustomerCount, 1);
  world->Advance(spawner->spawnInterval + 0.1f);
  EXPECT_EQ(spawner->currentCustomerCount, 2);
}

TEST_F(SpawnerTest, ASingleTemplateIsAlwaysUsed) {
  spawner->customerPrefabs = {Dummy("Shopper B")};
  spawner->StartSpawning();
  world->Advance(spawner->spawnInterval * 5);
  EXPECT_EQ(spawner->currentCustomerCount, 5);
  EXPECT_EQ(Spawned(), 5);
  // With one template the index can be nothing but 0, so picking the same one again has to be
  // allowed.
  EXPECT_EQ(spawner->previousCustomerIndex, 0);
}

TEST_F(SpawnerTest, WithoutTemplatesSpawningStopsAndTheShopShowsClosed) {
  spawner->customerPrefabs.clear();
  spawner->StartSpawning();
  EXPECT_FALSE(spawner->isSpawning);
  EXPECT_FALSE(ShopManager::isShopOpen);
  EXPECT_EQ(spawner->currentCustomerCount, 0);
}

// A restart sends one new customer in at once. With 4 destroyed the counters are kept, so 3
// customers become 4; with 5 they are cleared first, so the count is 0 + 1 = 1 and the destroyed
// count is 0.
TEST_F(SpawnerTest, ResetAndStartSpawningClearsTheCountersOnlyAboveFourDestroyed) {
  struct Case {
    int destroyed;
    int destroyedAfter;
    bool cleared;
  };
  for (const Case& c : {Case{4, 4, false}, Case{5, 0, true}}) {
    SCOPED_TRACE(c.destroyed);
    // Ends what the previous pass left running. It also marks the shop closed, which is why
    // isShopOpen is set again below: on a closed shop the restart does nothing but log.
    spawner->StopSpawning();
    world->log().Clear();
    spawner->customerPrefabs = {Dummy("Shopper A")};
    ShopManager::isShopOpen = true;
    spawner->currentCustomerCount = 3;
    spawner->totalDestroyCustomer = c.destroyed;
    spawner->ResetAndStartSpawning();
    EXPECT_TRUE(world->log().Contains("ResetAndStartSpawning2"));
    EXPECT_EQ(world->log().Contains("ResetAndStartSpawning3"), c.cleared);
    // Spawning is on again and the first new customer came at once.
    EXPECT_TRUE(spawner->isSpawning);
    EXPECT_TRUE(ShopManager::isShopOpen);
    EXPECT_EQ(spawner->currentCustomerCount, c.cleared ? 1 : 4);
    EXPECT_EQ(spawner->totalDestroyCustomer, c.destroyedAfter);
  }
}

TEST_F(SpawnerTest, ResetAndStartSpawningOnAClosedShopOnlyLogs) {
  ShopManager::isShopOpen = false;
  // 7 is above the threshold of four, so an open shop would have cleared it; finding it unchanged
  // shows that the closed shop stops the restart early.
  spawner->totalDestroyCustomer = 7;
  spawner->ResetAndStartSpawning();
  EXPECT_TRUE(world->log().Contains("ShopManager.isShopOpen"));
  EXPECT_FALSE(world->log().Contains("ResetAndStartSpawning2"));
  EXPECT_FALSE(spawner->isSpawning);
  EXPECT_EQ(spawner->totalDestroyCustomer, 7);
}

// Four departures change nothing and the fifth sets off the restart. The count was 1 from opening,
// is cleared, and is 1 again through the customer sent in at once.
TEST_F(SpawnerTest, TheFifthDestroyedCustomerRestartsAnOpenShop) {
  spawner->StartSpawning();
  for (int i = 0; i < 4; ++i) spawner->IncrementDestroyedCustomerCount();
  EXPECT_FALSE(world->log().Contains("asdasd"));
  spawner->IncrementDestroyedCustomerCount();
  EXPECT_TRUE(world->log().Contains("asdasd"));
  EXPECT_TRUE(world->log().Contains("ResetAndStartSpawning3"));
  EXPECT_EQ(spawner->totalDestroyCustomer, 0);
  EXPECT_EQ(spawner->currentCustomerCount, 1);
}

TEST_F(SpawnerTest, FillingAShelfRestartsSpawning) {
  spawner->StartSpawning();
  world->log().Clear();
  engine::SceneObject& box =
      scene().Spawn(scenes::shop::DeliveryBoxTemplate(ItemType::BasicPack), {0, 0.1f, 0});
  world->Step();
  Shelf& shelf = *Rack(1).shelves[0];
  // The cap of 12 tries keeps the loop from running forever if the shelf never fills.
  for (int i = 0; i < 12 && !shelf.IsFull(); ++i) shelf.TryPlace(box.GetComponent<Box>());
  ASSERT_TRUE(shelf.IsFull());
  // One restart for the whole filling: the items placed before the shelf was full set off none.
  EXPECT_EQ(world->log().Count("ResetAndStartSpawning2"), 1);
  EXPECT_TRUE(spawner->isSpawning);
}

TEST_F(SpawnerTest, ALaterSpawnerRemovesItself) {
  engine::SceneObject& second = scene().CreateObject("Second Spawner");
  second.AddComponent<CustomerSpawner>();
  // The duplicate is gone after one step, and the first spawner remains the shared instance.
  world->Step();
  EXPECT_EQ(CustomerSpawner::Instance, spawner);
  EXPECT_EQ(scene().Find("Second Spawner"), nullptr);
}

}  // namespace game::testing
