/*
 * Drives a Floor through its public calls and compares both the state it reports and the events it
 * raises with what is expected. Apart from the display table test, each test works on a Shop,
 * whose constructor subscribes before a box is added or an item moved, so its vectors and counter
 * hold what followed. Tables of cases run through one loop that builds a new Shop per row, so no
 * row depends on the one before; the display table's steps instead share one Floor and build on
 * each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shop/model/Floor.h"

namespace game {
namespace {

using enum ItemType;

// A floor with one shelf of 4 pack places and 2 box places, and what it raised.
struct Shop {
  // The listeners capture this, so a Shop must stay where it was built: a copy or a move would
  // leave them writing into the old object.
  Shop() {
    shelf = floor.AddShelf("Rack 1/Shelf 1", 4, 2);
    // Three slots are what the holder cases count on: with three packs held the next one is
    // refused.
    floor.SetHolderSlots(3);
    floor.shelfRestocked.ListenForever([this](const ShelfRestocked& e) { restocked.push_back(e); });
    floor.shelfRefused.ListenForever([this](const ShelfRefused& e) { refused.push_back(e.why); });
    floor.boxEmptied.ListenForever([this](const BoxEmptied&) { ++emptied; });
    floor.itemPutBack.ListenForever([this](const ItemPutBack& e) { putBack.push_back(e); });
    floor.packOpened.ListenForever([this](const PackOpened& e) { opened.push_back(e.kind); });
  }
  // A box of `kind` with `items` of `slots` filled, in the hand.
  BoxId Hold(ItemType kind, int slots, int items) {
    // The hand must be empty, since a pick up with a box already held is refused. The check is an
    // EXPECT because a gtest ASSERT returns void and can't stand in a function that returns a
    // value.
    const BoxId box = floor.AddBox(kind, slots, items);
    EXPECT_TRUE(floor.PickUp(box));
    return box;
  }
  Floor floor;
  ShelfId shelf = kNoId;
  std::vector<ShelfRestocked> restocked;
  std::vector<ShelfRefusal> refused;
  int emptied = 0;
  std::vector<ItemPutBack> putBack;
  std::vector<ItemType> opened;
};

// Emptying a held box onto the shelf, one placement at a time.
TEST(FloorTest, StockingAShelfFromTheHeldBox) {
  // A row gives the shelf's stock, the box and the number of tries, then what must be left on both
  // sides and what was raised.
  struct Case {
    const char* name;
    ItemType onShelf;  // stocked first through Add (None: empty)
    int already;
    ItemType boxKind;
    int boxItems;
    // Tries, counting those that are refused or made with an empty box.
    int placements;
    int placed;  // items that went onto the shelf
    // Includes the items stocked beforehand.
    int shelfCount;
    ItemType shelfKind;
    std::vector<ShelfRefusal> refusals;
    int fills;    // ShelfRestocked with filled
    // May exceed one: a try with the box already empty raises it again.
    int emptied;  // BoxEmptied raised
  };
  // In the first row 6 packs meet 4 places: tries 1 to 4 succeed, the fourth fills the shelf,
  // tries 5 and 6 are refused as Full and 2 packs stay in the box. In the third row the second of
  // 3 tries empties the box and the third only repeats BoxEmptied, with no refusal. The last row
  // shows that a full shelf answers Full even when the kind differs too; OtherKind needs a shelf
  // with room.
  const Case cases[] = {
      {"packs fill an empty shelf and the box is left over",
       None,
       0,
       RarePack,
       6,
       6,
       4,
       4,
       RarePack,
       {ShelfRefusal::Full, ShelfRefusal::Full},
       1,
       0},
      {"a box of four exactly fills the shelf and empties",
       None,
       0,
       BasicPack,
       4,
       4,
       4,
       4,
       BasicPack,
       {},
       1,
       1},
      {"a placement with the box empty only says so again",
       None,
       0,
       BasicPack,
       2,
       3,
       2,
       2,
       BasicPack,
       {},
       0,
       2},
      {"another kind is refused and stays in the box",
       BasicPack,
       1,
       RarePack,
       6,
       2,
       0,
       1,
       BasicPack,
       {ShelfRefusal::OtherKind, ShelfRefusal::OtherKind},
       0,
       0},
      {"boxes of packs use the two box places",
       None,
       0,
       EpicBox,
       6,
       3,
       2,
       2,
       EpicBox,
       {ShelfRefusal::Full},
       1,
       0},
      {"packs on a shelf of boxes find no room",
       BasicBox,
       2,
       BasicPack,
       6,
       1,
       0,
       2,
       BasicBox,
       {ShelfRefusal::Full},
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shop shop;
    for (int i = 0; i < c.already; ++i) ASSERT_TRUE(shop.floor.Add(shop.shelf, c.onShelf));
    // Drops whatever the stocking above raised, so that the fills counted below come from the
    // placements alone.
    shop.restocked.clear();
    const BoxId box = shop.Hold(c.boxKind, 6, c.boxItems);
    int placed = 0;
    for (int i = 0; i < c.placements; ++i)
      if (shop.floor.PlaceFromBox(shop.shelf, box)) ++placed;
    EXPECT_EQ(placed, c.placed);
    EXPECT_EQ(shop.floor.shelf(shop.shelf)->count, c.shelfCount);
    EXPECT_EQ(shop.floor.shelf(shop.shelf)->kind, c.shelfKind);
    // What left the box must equal what reached the shelf: a refused try may not lose an item.
    EXPECT_EQ(shop.floor.box(box)->count(), c.boxItems - c.placed);
    EXPECT_EQ(shop.refused, c.refusals);
    int fills = 0;
    // filled is a yes or no, added here as 1 or 0.
    for (const ShelfRestocked& e : shop.restocked) fills += e.filled;
    EXPECT_EQ(fills, c.fills);
    EXPECT_EQ(shop.emptied, c.emptied);
    // Rows where nothing was placed leave the vector empty, and back() on an empty vector is
    // undefined. Otherwise the last restock must report the box emptied just when all its items
    // went onto the shelf.
    if (!shop.restocked.empty()) {
      EXPECT_EQ(shop.restocked.back().boxEmptied, c.boxItems == c.placed);
    }
  }
}

// A shelf takes its kind from its first item and goes back to None when the last one leaves, which
// is what lets another kind in.
TEST(FloorTest, AShelfTakesAnyKindOnceEmptyAgain) {
  Shop shop;
  ASSERT_TRUE(shop.floor.Add(shop.shelf, BasicPack));
  // One of four pack places is used, so it is the kind and not the room that refuses the pack.
  // Asking changes nothing on the shelf.
  EXPECT_EQ(shop.floor.CanAdd(shop.shelf, RarePack), ShelfRefusal::OtherKind);
  ASSERT_TRUE(shop.floor.TakeTop(shop.shelf));
  EXPECT_EQ(shop.floor.shelf(shop.shelf)->kind, None);
  EXPECT_FALSE(shop.floor.TakeTop(shop.shelf));
  EXPECT_TRUE(shop.floor.Add(shop.shelf, RarePack));
  EXPECT_EQ(shop.floor.shelf(shop.shelf)->kind, RarePack);
}

// The held box, from the delivery point to the hand and away.
TEST(FloorTest, BoxesInTheHand) {
  // Shop doesn't record pick ups and drops, so this test adds its own listeners.
  Shop shop;
  std::vector<BoxPickedUp> taps;
  std::vector<BoxDropped> drops;
  shop.floor.boxPickedUp.ListenForever([&](const BoxPickedUp& e) { taps.push_back(e); });
  shop.floor.boxDropped.ListenForever([&](const BoxDropped& e) { drops.push_back(e); });
  const BoxId first = shop.floor.AddBox(RarePack, 6, 6);
  const BoxId second = shop.floor.AddBox(BasicPack, 6, 6);
  // Adding a box doesn't put it in the hand; that takes a PickUp.
  EXPECT_EQ(shop.floor.heldBox(), kNoId);
  EXPECT_TRUE(shop.floor.PickUp(first));
  // A second box tapped with full hands stays where it is.
  EXPECT_FALSE(shop.floor.PickUp(second));
  EXPECT_EQ(shop.floor.heldBox(), first);
  EXPECT_FALSE(shop.floor.box(second)->inHand);
  // The refused tap raises an event as well, and taken tells the two apart.
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_TRUE(taps[0].taken);
  EXPECT_FALSE(taps[1].taken);
  EXPECT_EQ(taps[0].items, 6);

  // Four packs fill the shelf's pack places, leaving 6 - 4 = 2 in the box for the loss checked
  // below.
  for (int i = 0; i < 4; ++i) shop.floor.PlaceFromBox(shop.shelf, first);
  // Dropping throws the box away with the two it still holds.
  EXPECT_TRUE(shop.floor.Drop(first));
  EXPECT_EQ(shop.floor.heldBox(), kNoId);
  EXPECT_EQ(shop.floor.box(first), nullptr);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].itemsLost, 2);
  // The dropped box is gone from the floor altogether, so its id now finds nothing, and the free
  // hand can take the second box.
  EXPECT_EQ(shop.floor.boxIds(), std::vector<BoxId>{second});
  EXPECT_TRUE(shop.floor.PickUp(second));
}

// Taking a shelf's top item back, into the held box or the card holder.
TEST(FloorTest, PuttingItemsBack) {
  // The last four fields separate the outcome from its report: a refused try can still raise an
  // event that says why.
  struct Case {
    const char* name;
    ItemType onShelf;
    int count;
    bool holdBox;  // else the card holder receives
    ItemType boxKind;
    int boxItems;     // of 6
    int holderPacks;  // of 3, before
    bool moved;
    bool raised;  // an ItemPutBack was raised
    bool receiverFull;
    bool otherKind;
  };
  // A full box of the right kind reports receiverFull, and a box with room but another kind
  // reports otherKind. An empty shelf sets neither flag, and it raises an event only towards a
  // box: towards the holder it stays silent, as does a box of packs.
  const Case cases[] = {
      {"into a box with room", RarePack, 2, true, RarePack, 4, 0, true, true, false, false},
      {"into a full box", RarePack, 2, true, RarePack, 6, 0, false, true, true, false},
      {"from an empty shelf", None, 0, true, RarePack, 4, 0, false, true, false, false},
      {"into a box of another kind", BasicPack, 2, true, RarePack, 4, 0, false, true, false, true},
      {"a pack into the holder", EpicPack, 1, false, None, 0, 2, true, true, false, false},
      {"a pack into a full holder", EpicPack, 1, false, None, 0, 3, false, true, true, false},
      {"a box of packs never goes into the holder", EpicBox, 1, false, None, 0, 0, false, false, false,
       false},
      {"nothing from an empty shelf into the holder", None, 0, false, None, 0, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shop shop;
    for (int i = 0; i < c.count; ++i) ASSERT_TRUE(shop.floor.Add(shop.shelf, c.onShelf));
    // These packs differ in kind from the shelf's, as the holder may mix kinds. HoldPack raises no
    // ItemPutBack, so the count checked below is that of the put back alone.
    for (int i = 0; i < c.holderPacks; ++i) ASSERT_TRUE(shop.floor.HoldPack(BasicPack));
    BoxId box = kNoId;
    if (c.holdBox) box = shop.Hold(c.boxKind, 6, c.boxItems);
    const bool moved =
        c.holdBox ? shop.floor.PutBackIntoBox(shop.shelf, box) : shop.floor.PutBackIntoHolder(shop.shelf);
    EXPECT_EQ(moved, c.moved);
    EXPECT_EQ(shop.floor.shelf(shop.shelf)->count, c.count - (c.moved ? 1 : 0));
    const int received =
        c.holdBox ? shop.floor.box(box)->count() : static_cast<int>(shop.floor.holderPacks().size());
    // The receiver gains exactly the one item the shelf lost, or neither side changes.
    EXPECT_EQ(received, (c.holdBox ? c.boxItems : c.holderPacks) + (c.moved ? 1 : 0));
    // An ASSERT, because the first entry is read next.
    ASSERT_EQ(shop.putBack.size(), c.raised ? 1u : 0u);
    if (c.raised) {
      EXPECT_EQ(shop.putBack[0].intoHolder, !c.holdBox);
      EXPECT_EQ(shop.putBack[0].receiverFull, c.receiverFull);
      EXPECT_EQ(shop.putBack[0].otherKind, c.otherKind);
    }
  }
}

// The box's slots: a taken item leaves its slot free for the next put back.
TEST(FloorTest, BoxSlotsFillFirstFreeFirst) {
  Shop shop;
  const BoxId box = shop.Hold(BasicPack, 3, 3);
  shop.floor.PlaceFromBox(shop.shelf, box);
  shop.floor.PlaceFromBox(shop.shelf, box);
  // Items leave from the lowest full slot: two placements out of three full slots free slots 0 and
  // 1.
  EXPECT_EQ(shop.floor.box(box)->slots, (std::vector<bool>{false, false, true}));
  shop.floor.PutBackIntoBox(shop.shelf, box);
  // The item goes back into slot 0, the lowest free one, not into slot 1 that was emptied last.
  EXPECT_EQ(shop.floor.box(box)->slots, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(shop.floor.box(box)->FirstFull(), 0);
  EXPECT_EQ(shop.floor.box(box)->FirstFree(), 1);
}

// Packs wait in the holder and are opened front first.
TEST(FloorTest, PacksAreOpenedInTheOrderTheyWereTaken) {
  Shop shop;
  std::vector<bool> started;
  int ended = 0;
  shop.floor.packOpeningStarted.ListenForever(
      [&](const PackOpeningStarted& e) { started.push_back(e.first); });
  shop.floor.packsOpeningEnded.ListenForever([&](const PacksOpeningEnded&) { ++ended; });
  // An empty holder has nothing to start. The same answer ends the loop below once the last pack
  // is opened.
  EXPECT_FALSE(shop.floor.StartOpening());
  for (ItemType kind : {LegendaryPack, BasicPack, RarePack}) ASSERT_TRUE(shop.floor.HoldPack(kind));
  EXPECT_TRUE(shop.floor.HolderFull());
  EXPECT_FALSE(shop.floor.HoldPack(EpicPack));
  EXPECT_FALSE(shop.floor.HoldPack(EpicBox));
  while (shop.floor.StartOpening()) EXPECT_TRUE(shop.floor.OpenFrontPack());
  shop.floor.EndOpening();
  shop.floor.EndOpening();  // once only
  EXPECT_EQ(shop.opened, (std::vector<ItemType>{LegendaryPack, BasicPack, RarePack}));
  EXPECT_EQ(shop.floor.packsOpened(), 3);
  EXPECT_TRUE(shop.floor.holderPacks().empty());
  // Only the first pack started carries the flag. The calls that returned false raised nothing, or
  // there would be more than three entries.
  EXPECT_EQ(started, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(ended, 1);
}

TEST(FloorTest, TappingTheHolderCountsOnlyWithAPack) {
  Shop shop;
  std::vector<bool> taps;
  shop.floor.cardHolderTapped.ListenForever([&](const CardHolderTapped& e) { taps.push_back(e.first); });
  // Raises nothing with the holder empty and doesn't use up the first flag: three taps give two
  // events, and the earlier of them still says first.
  shop.floor.TapHolder();
  shop.floor.HoldPack(RarePack);
  shop.floor.TapHolder();
  shop.floor.TapHolder();
  EXPECT_EQ(taps, (std::vector<bool>{true, false}));
}

// A display slot holds one card; a buyer taking it frees the slot at once.
TEST(FloorTest, CardsOnDisplayTables) {
  struct Step {
    enum { Display, Take } what;
    const char* card;
    bool done;
    const char* onSlot;  // after the step
  };
  // The steps run in order on one slot. Taking from the free slot and displaying an empty id both
  // fail; c1 goes in and keeps c2 out; once c1 is taken the slot is free and c2 fits.
  const Step steps[] = {
      {Step::Take, "", false, ""},        {Step::Display, "", false, ""}, {Step::Display, "c1", true, "c1"},
      {Step::Display, "c2", false, "c1"}, {Step::Take, "", true, ""},     {Step::Display, "c2", true, "c2"},
  };
  Floor floor;
  const TableSlotId slot = floor.AddTableSlot("Display Table 1/Slot 1");
  std::vector<std::string> shown, taken;
  floor.cardDisplayed.ListenForever([&](const CardDisplayed& e) { shown.push_back(e.card); });
  floor.cardTakenFromTable.ListenForever([&](const CardTakenFromTable& e) { taken.push_back(e.card); });
  for (const Step& s : steps) {
    SCOPED_TRACE(s.card);
    const bool done =
        s.what == Step::Display ? floor.DisplayCard(slot, s.card, false, false) : floor.TakeCard(slot);
    EXPECT_EQ(done, s.done);
    // An empty id stands for a free slot.
    EXPECT_EQ(floor.tableSlot(slot)->card, s.onSlot);
  }
  // Refused steps raise nothing, so c2 is listed once though it was tried twice. It is still on
  // display at the end, hence c1 is the only card taken.
  EXPECT_EQ(shown, (std::vector<std::string>{"c1", "c2"}));
  EXPECT_EQ(taken, std::vector<std::string>{"c1"});
}

}  // namespace
}  // namespace game
