/*
 * Checks which tables are offered to customers, using a bare test world with tables and seats
 * built by hand instead of the shop scene. A test makes its tables first and the registry after
 * them, without handing them over, and then asks the registry for a table.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "game/shop/tables/Seat.h"
#include "game/shop/tables/ShopTables.h"
#include "game/shop/tables/Table.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

class TablesTest : public ::testing::Test {
 protected:
  // Seats are created as children of the table and added to its list by hand, in order. Zero gives
  // a table with no seats at all.
  Table& MakeTable(int seats) {
    engine::SceneObject& o = world.scene().CreateObject("Table");
    auto& table = o.AddComponent<Table>();
    for (int i = 0; i < seats; ++i)
      table.seats.emplace_back(world.scene().CreateObject("Seat", &o.transform()).AddComponent<Seat>());
    return table;
  }
  ShopTables& Registry() {
    auto& r = world.scene().CreateObject("Shop Tables").AddComponent<ShopTables>();
    world.Step();
    return r;
  }
  engine::testing::TestWorld world;
};

// A table must pass two checks that are independent of each other. The bare table passes
// IsTableAvailable since no seat is taken, the half-taken one passes HasAvailableSeats, and just
// the third passes both.
TEST_F(TablesTest, OnlyTablesWithSeatsAndNoneTakenAreChosen) {
  Table& bare = MakeTable(0);
  Table& halfTaken = MakeTable(2);
  Table& free = MakeTable(2);
  halfTaken.seats[0]->IsOccupied = true;
  ShopTables& registry = Registry();
  EXPECT_TRUE(bare.IsTableAvailable());
  EXPECT_FALSE(bare.HasAvailableSeats());
  EXPECT_TRUE(halfTaken.HasAvailableSeats());
  EXPECT_FALSE(halfTaken.IsTableAvailable());
  // The choice is random, so one call proves little. If one wrong table were also eligible, 20
  // right picks in a row would have a chance of about one in a million.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(registry.GetRandomTableWithAvailableSeats(), &free);
  free.seats[1]->IsOccupied = true;
  EXPECT_EQ(registry.GetRandomTableWithAvailableSeats(), nullptr);
  // A table that is no longer offered can still name its free seat.
  EXPECT_EQ(free.GetAvailableSeat(), free.seats[0].get());
}

TEST_F(TablesTest, GetRandomTableWithOneTableAlwaysReturnsIt) {
  Table& only = MakeTable(2);
  ShopTables& registry = Registry();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(registry.GetRandomTable(), &only);
}

TEST_F(TablesTest, GetRandomTableWithoutTablesIsAnError) {
  ShopTables& registry = Registry();
  EXPECT_EQ(registry.GetRandomTable(), nullptr);
  EXPECT_TRUE(world.log().Contains("No Table instances found."));
}

TEST_F(TablesTest, ASecondRegistryRemovesItself) {
  ShopTables& first = Registry();
  world.scene().CreateObject("Another").AddComponent<ShopTables>();
  world.Step();
  EXPECT_EQ(ShopTables::Instance, &first);
  EXPECT_TRUE(world.log().Contains("Duplicate instance of ShopTables found. Destroying this one."));
  EXPECT_EQ(world.scene().Find("Another"), nullptr);
}

TEST_F(TablesTest, FreeingTheTableKeepsTheCompanionOnRecord) {
  Table& table = MakeTable(2);
  engine::SceneObject& cards = world.scene().CreateObject("Cards");
  table.cards = cards;
  // Called with false first, so that true afterwards is a real change of the cards' state.
  table.MakeReadyToPlay(false);
  EXPECT_FALSE(cards.activeSelf());
  table.MakeReadyToPlay(true);
  EXPECT_TRUE(cards.activeSelf());
  EXPECT_TRUE(table.isReadyToPlay);
  table.seats[0]->IsOccupied = true;
  table.seats[1]->IsOccupied = true;
  // Clears both seats, as one taken seat would be enough to keep the table unavailable.
  table.MakeTableAvailable();
  EXPECT_TRUE(table.IsTableAvailable());
}

}  // namespace game::testing
