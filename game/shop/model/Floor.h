#pragma once
// The shop floor's state and rules, without scene objects: what each shelf
// holds, the delivery boxes waiting and the one in hand, the cards on the
// display tables, the packs in the card holder. The floor's components ask it
// before they move anything and raise nothing themselves; presentation
// listens to its events.
//
//   Floor floor;
//   ShelfId shelf = floor.AddShelf("Rack 1/Shelf 1", 4, 2);
//   BoxId box = floor.AddBox(ItemType::RarePack, 6, 6);
//   floor.PickUp(box);
//   floor.PlaceFromBox(shelf, box);  // ShelfRestocked
//
// Prices are not kept here: an item's sell price stays with the item.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "game/catalogue/ItemType.h"

namespace game {

using ShelfId = int;
using BoxId = int;
using TableSlotId = int;
inline constexpr int kNoId = -1;

struct ShelfState {
  std::string name;
  int packPlaces = 0;
  int boxPlaces = 0;
  ItemType kind = ItemType::None;  // None while empty
  int count = 0;
  bool claimed = false;  // a customer is taking from it

  // Places for items of a kind: box points for boxes, pack points otherwise.
  int PlacesFor(ItemType t) const { return IsBox(t) ? boxPlaces : packPlaces; }
  bool Full() const { return count >= PlacesFor(kind); }
};

struct BoxState {
  ItemType kind = ItemType::None;  // also once it is empty
  std::vector<bool> slots;         // which slots hold an item
  bool inHand = false;

  int count() const;
  int FirstFull() const;  // -1 when empty
  int FirstFree() const;  // -1 when full
};

struct TableSlotState {
  std::string name;
  std::string card;  // the card's id; empty while free
  bool free() const { return card.empty(); }
};

// Why a shelf did not take an item.
enum class ShelfRefusal {
  Full,       // the held box met a full shelf
  NoRoom,     // no place left for that kind
  OtherKind,  // the shelf holds another kind
};

// --- events -----------------------------------------------------------------

// A delivery box was tapped; `taken` is false when the hands were full.
struct BoxPickedUp {
  BoxId box;
  ItemType kind;
  int items;
  bool taken;
};
// The held box was dropped; what it still held goes with it.
struct BoxDropped {
  BoxId box;
  ItemType kind;
  int itemsLost;
};
// An attempt to place from a box left it empty: it must be thrown away.
struct BoxEmptied {
  BoxId box;
  ItemType kind;
};
// One item went onto a shelf. `fromBox`: out of a box (`boxEmptied`
// when it was the last); `filled`: the shelf is now full.
struct ShelfRestocked {
  ShelfId shelf;
  ItemType kind;
  int count;
  bool filled;
  bool fromBox;
  bool boxEmptied;
};
struct ShelfRefused {
  ShelfId shelf;
  ItemType shelfKind;
  ItemType offered;
  ShelfRefusal why;
};
// The top item of a shelf was asked back into a box or the card
// holder; `moved` is false when the shelf was empty, the receiver full, or
// the box holds another kind (`otherKind`, nothing was tried).
struct ItemPutBack {
  ShelfId shelf;
  ItemType kind;     // the shelf's
  ItemType boxKind;  // the held box's, None for the holder
  bool intoHolder;
  bool moved;
  bool receiverFull;
  bool otherKind;
};
// A customer took the top item of a shelf.
struct ShelfItemTaken {
  ShelfId shelf;
  ItemType kind;
  int left;
};
// A pack went into the card holder (from a shelf or brought back from the store).
struct PackHeld {
  ItemType kind;
  int waiting;
};
// The card holder was tapped while it held a pack; `first` the first time.
struct CardHolderTapped {
  bool first;
};
// A pack's opening started (`first`: the first of the packs waiting, the
// player's press; later ones follow by themselves).
struct PackOpeningStarted {
  ItemType kind;
  int waiting;
  bool first;
};
// A pack's guaranteed card was drawn: the pack is used up.
struct PackOpened {
  ItemType kind;
  int packsOpened;  // in this scene
};
// The last waiting pack was done: back to the shop.
struct PacksOpeningEnded {};
// A card went on sale on a display-table slot. `kept`: brought back from the
// store, not placed by the player now. `adDue`: the placements since the last
// ad call for one.
struct CardDisplayed {
  TableSlotId slot;
  std::string card;
  bool kept;
  bool adDue;
};
// A card buyer took the card off its slot: the slot is free again.
struct CardTakenFromTable {
  TableSlotId slot;
  std::string card;
};

class Floor {
 public:
  // --- shelves ----------------------------------------------------------------
  ShelfId AddShelf(std::string name, int packPlaces, int boxPlaces);
  const ShelfState* shelf(ShelfId id) const;
  const std::vector<ShelfState>& shelves() const { return shelves_; }

  // Whether an item of `kind` may go onto the shelf now.
  std::optional<ShelfRefusal> CanAdd(ShelfId id, ItemType kind) const;
  // One item onto the shelf (not out of a box: a table card, a kept item).
  // Refused (and ShelfRefused raised) when CanAdd refuses.
  bool Add(ShelfId id, ItemType kind);
  // An item brought back from the store, with no event.
  bool Restore(ShelfId id, ItemType kind);
  // The box's first item onto the shelf (the player's place action). False
  // when the box is empty or the shelf refuses. Raises BoxEmptied whenever
  // the box is empty afterwards.
  bool PlaceFromBox(ShelfId id, BoxId box);
  // The shelf's top item back into the box (false: nothing on the shelf, no
  // free slot, or the box held another kind: a box holds one).
  bool PutBackIntoBox(ShelfId id, BoxId box);
  // The shelf's top pack into the card holder (false: empty, not a pack, holder full).
  bool PutBackIntoHolder(ShelfId id);
  // A customer takes the top item.
  bool TakeTop(ShelfId id);
  void SetClaimed(ShelfId id, bool claimed);

  // --- boxes ------------------------------------------------------------------
  // A box of `slots` with the first `items` full, or with the slots given.
  BoxId AddBox(ItemType kind, int slots, int items);
  BoxId AddBox(ItemType kind, std::vector<bool> slots);
  const BoxState* box(BoxId id) const;
  // Boxes still in the shop, by id (removed ones are absent).
  std::vector<BoxId> boxIds() const;
  BoxId heldBox() const { return held_; }
  // Tapping a box: into the hand unless something is held already.
  bool PickUp(BoxId id);
  // Into the hand with no tap (a box brought back from the store).
  bool PutInHand(BoxId id);
  // Dropping throws the box away, with what it still holds.
  bool Drop(BoxId id);
  // A box gone from the shop without a drop.
  void RemoveBox(BoxId id);
  // What the box's slots hold now, when items left it other than through the
  // floor (destroyed with it, or by hand): no event.
  void SetBoxSlots(BoxId id, std::vector<bool> slots);

  // --- card holder ------------------------------------------------------------
  void SetHolderSlots(int slots) { holderSlots_ = slots; }
  int holderSlots() const { return holderSlots_; }
  const std::vector<ItemType>& holderPacks() const { return holder_; }
  bool HolderFull() const { return static_cast<int>(holder_.size()) >= holderSlots_; }
  // A pack brought into the holder from outside a shelf.
  bool HoldPack(ItemType kind);
  void TapHolder();
  // The front pack's opening starts; false with no pack waiting.
  bool StartOpening();
  bool opening() const { return opening_; }
  // The front pack's guaranteed card was drawn: the pack is used up.
  bool OpenFrontPack();
  // Raises PacksOpeningEnded when an opening was on.
  void EndOpening();
  int packsOpened() const { return packsOpened_; }

  // --- display tables ---------------------------------------------------------
  TableSlotId AddTableSlot(std::string name);
  const TableSlotState* tableSlot(TableSlotId id) const;
  const std::vector<TableSlotState>& tableSlots() const { return slots_; }
  // Puts a card on sale on a free slot. `adDue` is decided by the caller's
  // pacing. False (nothing changes) when the slot is taken or the card empty.
  bool DisplayCard(TableSlotId id, const std::string& card, bool kept, bool adDue);
  bool TakeCard(TableSlotId id);

  // --- events -----------------------------------------------------------------
  engine::Signal<const BoxPickedUp&> boxPickedUp;
  engine::Signal<const BoxDropped&> boxDropped;
  engine::Signal<const BoxEmptied&> boxEmptied;
  engine::Signal<const ShelfRestocked&> shelfRestocked;
  engine::Signal<const ShelfRefused&> shelfRefused;
  engine::Signal<const ItemPutBack&> itemPutBack;
  engine::Signal<const ShelfItemTaken&> shelfItemTaken;
  engine::Signal<const PackHeld&> packHeld;
  engine::Signal<const CardHolderTapped&> cardHolderTapped;
  engine::Signal<const PackOpeningStarted&> packOpeningStarted;
  engine::Signal<const PackOpened&> packOpened;
  engine::Signal<const PacksOpeningEnded&> packsOpeningEnded;
  engine::Signal<const CardDisplayed&> cardDisplayed;
  engine::Signal<const CardTakenFromTable&> cardTakenFromTable;

 private:
  ShelfState* shelfAt(ShelfId id);
  BoxState* boxAt(BoxId id);
  void PushOnto(ShelfState& s, ItemType kind);
  void PopFrom(ShelfState& s);

  std::vector<ShelfState> shelves_;
  std::vector<std::optional<BoxState>> boxes_;
  BoxId held_ = kNoId;
  std::vector<ItemType> holder_;
  int holderSlots_ = 0;
  bool holderTapped_ = false;
  bool opening_ = false;
  int packsOpened_ = 0;
  std::vector<TableSlotState> slots_;
};

}  // namespace game
