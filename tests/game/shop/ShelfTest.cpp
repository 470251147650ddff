/*
 * Exercises shelves and boxes directly, with no player or panel: filling a shelf, refusing what
 * does not fit, taking items off, and the label and prices that follow. The fixture builds each
 * shelf with a chosen number of points, and boxes arrive stocked from their templates. A refused
 * item leaves the count as it was and puts a line in the world's log, so the tests check both.
 */
#include "tests/game/shop/ShopFixture.h"
#include "tests/support/Cash.h"

namespace game::testing {

using ShelfTest = ShopFixture;

TEST_F(ShelfTest, PlacingFromABoxFillsInOrderAndRefusesWhatDoesNotFit) {
  struct Case {
    const char* label;
    int packPoints, boxPoints;
    ItemType first, second;
    int placements;
    int expectedOnShelf;
    const char* expectedLog;
  };
  // One item comes from the first box and the rest are tried from the second: six tries on 4 pack
  // points leave two refused, and a rare pack after one basic pack leaves 1.
  const Case cases[] = {
      {"packs up to the pack points", 4, 2, ItemType::BasicPack, ItemType::BasicPack, 6, 4, "Shelf is full"},
      {"boxes up to the box points", 4, 2, ItemType::BasicBox, ItemType::BasicBox, 6, 2, "Shelf is full"},
      {"another kind is refused", 4, 2, ItemType::BasicPack, ItemType::RarePack, 2, 1,
       "Cannot add different types of items to the shelf."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Shelf& shelf = MakeShelf(c.packPoints, c.boxPoints);
    Box& first = MakeBox(c.first);
    Box& second = MakeBox(c.second, {2, 0, 3});
    // Two cases expect the same line, so the log has to start empty for each.
    world->log().Clear();
    shelf.TryPlace(&first);
    for (int i = 1; i < c.placements; ++i) shelf.TryPlace(&second);
    world->Advance(0.6f);
    EXPECT_EQ(shelf.itemCount(), c.expectedOnShelf);
    EXPECT_EQ(shelf.itemType, c.first);
    EXPECT_TRUE(world->log().Contains(c.expectedLog));
    // Every item sits on its own point, in order.
    for (int i = 0; i < shelf.itemCount(); ++i) {
      // Boxes and packs use separate lists of points; item i hangs under point i of its list.
      const auto& points = IsBox(c.first) ? shelf.itemBoxPositions : shelf.itemPositions;
      EXPECT_EQ(shelf.itemStack[i]->transform().parent(), points[i].get());
    }
  }
}

TEST_F(ShelfTest, TheLabelShowsTheSellPriceOfTheItemsLeft) {
  Shelf& shelf = MakeShelf(4, 2);
  for (int i = 0; i < 3; ++i) {
    Item& pack = MakeItem(ItemType::BasicPack);
    pack.sellPrice = testsupport::Dollars(2.40f);
    shelf.AddItem(pack);
  }
  EXPECT_EQ(Label(shelf), "Price: $2.40");
  ASSERT_NE(shelf.RemoveItem(), nullptr);
  EXPECT_EQ(Label(shelf), "Price: $2.40");  // what the two left sell at, not their cost
  shelf.RemoveItem();
  shelf.RemoveItem();
  EXPECT_EQ(Label(shelf), "Price: $0.00");
  EXPECT_EQ(shelf.itemType, ItemType::None);
  // The tag keeps the old kind for a later price change and stays ready.
  EXPECT_TRUE(shelf.priceTag->isReadyToUpdate);
  EXPECT_EQ(shelf.priceTag->itemTypeToUpdate, ItemType::BasicPack);
  EXPECT_EQ(shelf.RemoveItem(), nullptr);
  EXPECT_TRUE(world->log().Contains("No items to remove from the shelf."));
  // Empty again, it takes another kind.
  shelf.AddItem(MakeItem(ItemType::EpicPack));
  EXPECT_EQ(shelf.itemType, ItemType::EpicPack);
}

TEST_F(ShelfTest, AFullReceiverLeavesTheItemOnTheShelf) {
  Shelf& shelf = MakeShelf(4, 2);
  shelf.AddItem(MakeItem(ItemType::BasicPack));
  Box& full = MakeBox(ItemType::BasicPack);
  // A new box has no free slot, so the shelf must hold on to the item instead of losing it.
  shelf.PutItemBackToBox(full);
  EXPECT_EQ(shelf.itemCount(), 1);
  EXPECT_TRUE(world->log().Contains("No available slots to put the item back."));
}

TEST_F(ShelfTest, ABoxArrivesFullAndEmptiesOntoTheShelf) {
  Shelf& shelf = MakeShelf(12, 4);
  Box& box = MakeBox(ItemType::BasicPack);
  EXPECT_EQ(box.itemCount(), 12);
  for (int i = 0; i < 12; ++i) shelf.TryPlace(&box);
  world->Advance(0.6f);
  EXPECT_FALSE(box.HasItem());
  EXPECT_EQ(shelf.itemCount(), 12);
  EXPECT_TRUE(world->log().Contains("IsFull "));
}

TEST_F(ShelfTest, AnItemDerivesItsPricesFromItsCost) {
  Item& item = MakeItem(ItemType::RarePack);
  item.costPrice = testsupport::Dollars(2.50f);
  // Works out the prices as well as the name, so the cost must be set first: 2.50 sells at 2.50,
  // and 1.2 times that is the 3.00 market price.
  item.UpdateName();
  EXPECT_EQ(item.sellPrice, testsupport::Dollars(2.50f));
  EXPECT_EQ(item.marketPrice, testsupport::Dollars(3.00f));
  EXPECT_EQ(item.object().name, "Rare Pack");
}

}  // namespace game::testing
