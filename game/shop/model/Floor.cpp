/*
 * Keeps the stock as plain counts and flags and lets callers act on it by id. An id is an index:
 * shelves and table slots are never removed, and a removed box leaves an empty place, so ids stay
 * valid and are not reused. A typical action looks up the id, tests the rule, changes the state
 * and only then raises its event, so listeners see the finished change. Listeners may call back
 * into the floor, so values an event needs are copied before the state they come from is cleared.
 */
#include "game/shop/model/Floor.h"

#include <algorithm>

namespace game {

int BoxState::count() const {
  return static_cast<int>(std::count(slots.begin(), slots.end(), true));
}

int BoxState::FirstFull() const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i]) return static_cast<int>(i);
  return -1;
}

int BoxState::FirstFree() const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (!slots[i]) return static_cast<int>(i);
  return -1;
}

// --- shelves ------------------------------------------------------------------

ShelfId Floor::AddShelf(std::string name, int packPlaces, int boxPlaces) {
  shelves_.push_back({std::move(name), std::max(0, packPlaces), std::max(0, boxPlaces)});
  return static_cast<ShelfId>(shelves_.size() - 1);
}

const ShelfState* Floor::shelf(ShelfId id) const {
  return id >= 0 && id < static_cast<int>(shelves_.size()) ? &shelves_[static_cast<size_t>(id)] : nullptr;
}

ShelfState* Floor::shelfAt(ShelfId id) {
  // Shares the range check with the const lookup. Casting const away is legal because this method
  // is itself non-const.
  return const_cast<ShelfState*>(std::as_const(*this).shelf(id));
}

std::optional<ShelfRefusal> Floor::CanAdd(ShelfId id, ItemType kind) const {
  const ShelfState* s = shelf(id);
  if (!s) return ShelfRefusal::NoRoom;
  // Room is measured for the offered kind and tested before the kind itself. With 4 pack places
  // and 2 box places, a shelf holding 2 packs answers NoRoom to a box, though more packs would
  // fit; holding 1 pack it answers OtherKind.
  if (s->count >= s->PlacesFor(kind)) return ShelfRefusal::NoRoom;
  if (s->count > 0 && kind != s->kind) return ShelfRefusal::OtherKind;
  return std::nullopt;
}

void Floor::PushOnto(ShelfState& s, ItemType kind) {
  // The first item decides the shelf's kind; later ones must already have passed CanAdd.
  if (s.count++ == 0) s.kind = kind;
}

void Floor::PopFrom(ShelfState& s) {
  // Taking the last item resets the kind, so the shelf accepts any kind again.
  if (s.count > 0 && --s.count == 0) s.kind = ItemType::None;
}

bool Floor::Add(ShelfId id, ItemType kind) {
  ShelfState* s = shelfAt(id);
  if (!s) return false;
  if (auto why = CanAdd(id, kind)) {
    shelfRefused.Raise({id, s->kind, kind, *why});
    return false;
  }
  PushOnto(*s, kind);
  shelfRestocked.Raise({id, kind, s->count, s->Full(), false, false});
  return true;
}

bool Floor::Restore(ShelfId id, ItemType kind) {
  ShelfState* s = shelfAt(id);
  if (!s || CanAdd(id, kind)) return false;
  PushOnto(*s, kind);
  return true;
}

bool Floor::PlaceFromBox(ShelfId id, BoxId boxId) {
  ShelfState* s = shelfAt(id);
  BoxState* b = boxAt(boxId);
  if (!s || !b) return false;
  bool placed = false;
  if (b->count() > 0) {
    // Tested before CanAdd so that a full shelf reports Full, whatever the box holds. NoRoom then
    // remains for a shelf with room for its own kind but not for the box's.
    if (s->Full()) {
      shelfRefused.Raise({id, s->kind, b->kind, ShelfRefusal::Full});
    } else if (auto why = CanAdd(id, b->kind)) {
      shelfRefused.Raise({id, s->kind, b->kind, *why});
    } else {
      // FirstFull cannot be -1 here, since the count was above zero.
      b->slots[static_cast<size_t>(b->FirstFull())] = false;
      PushOnto(*s, b->kind);
      placed = true;
      const bool emptied = b->count() == 0;
      // A listener may remove the box during this call, so b is not used afterwards and the box is
      // looked up again by id.
      shelfRestocked.Raise({id, b->kind, s->count, s->Full(), true, emptied});
    }
  }
  // A listener may have dropped the box meanwhile.
  if (const BoxState* after = boxAt(boxId); after && after->count() == 0)
    boxEmptied.Raise({boxId, after->kind});
  return placed;
}

bool Floor::PutBackIntoBox(ShelfId id, BoxId boxId) {
  ShelfState* s = shelfAt(id);
  BoxState* b = boxAt(boxId);
  if (!s || !b) return false;
  // Filled in before anything moves, so the event names the shelf's kind even when its last item
  // leaves. An empty shelf still raises it, with all four flags false.
  ItemPutBack e{id, s->kind, b->kind, false, false, false, false};
  if (s->count > 0 && b->kind != ItemType::None && s->kind != b->kind) {
    e.otherKind = true;
  } else if (s->count > 0) {
    const int slot = b->FirstFree();
    if (slot < 0) {
      e.receiverFull = true;
    } else {
      b->slots[static_cast<size_t>(slot)] = true;
      // Must come before PopFrom, which sets the shelf's kind to None when the last item goes.
      if (b->kind == ItemType::None) b->kind = s->kind;
      PopFrom(*s);
      e.moved = true;
    }
  }
  itemPutBack.Raise(e);
  return e.moved;
}

bool Floor::PutBackIntoHolder(ShelfId id) {
  ShelfState* s = shelfAt(id);
  // Unlike the box variant, an empty shelf or an item that is not a pack returns without an event.
  if (!s || s->count == 0 || !IsPack(s->kind)) return false;
  ItemPutBack e{id, s->kind, ItemType::None, true, false, false, false};
  if (HolderFull()) {
    e.receiverFull = true;
  } else {
    holder_.push_back(s->kind);
    PopFrom(*s);
    e.moved = true;
  }
  itemPutBack.Raise(e);
  return e.moved;
}

bool Floor::TakeTop(ShelfId id) {
  ShelfState* s = shelfAt(id);
  if (!s || s->count == 0) return false;
  const ItemType kind = s->kind;
  PopFrom(*s);
  shelfItemTaken.Raise({id, kind, s->count});
  return true;
}

void Floor::SetClaimed(ShelfId id, bool claimed) {
  // Only records the claim; no method of the floor refuses an action because of it.
  if (ShelfState* s = shelfAt(id)) s->claimed = claimed;
}

// --- boxes --------------------------------------------------------------------

BoxId Floor::AddBox(ItemType kind, int slots, int items) {
  std::vector<bool> full(static_cast<size_t>(std::max(0, slots)), false);
  // Surplus items are cut off: 6 slots with 8 items give 6 full slots.
  for (int i = 0; i < std::min(items, slots); ++i) full[static_cast<size_t>(i)] = true;
  return AddBox(kind, std::move(full));
}

BoxId Floor::AddBox(ItemType kind, std::vector<bool> slots) {
  BoxState b;
  b.kind = kind;
  b.slots = std::move(slots);
  // Always appended, never put into a freed place, so an old id cannot come to mean a new box.
  boxes_.emplace_back(std::move(b));
  return static_cast<BoxId>(boxes_.size() - 1);
}

const BoxState* Floor::box(BoxId id) const {
  if (id < 0 || id >= static_cast<int>(boxes_.size())) return nullptr;
  const auto& b = boxes_[static_cast<size_t>(id)];
  // The pointer holds only until the box is removed or another AddBox makes the vector grow.
  return b ? &*b : nullptr;
}

BoxState* Floor::boxAt(BoxId id) {
  return const_cast<BoxState*>(std::as_const(*this).box(id));
}

std::vector<BoxId> Floor::boxIds() const {
  std::vector<BoxId> ids;
  for (size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i]) ids.push_back(static_cast<BoxId>(i));
  return ids;
}

bool Floor::PickUp(BoxId id) {
  BoxState* b = boxAt(id);
  if (!b) return false;
  // False also when the tapped box is the one already in hand. The event is raised either way, so
  // a refused tap can be shown.
  const bool taken = held_ == kNoId;
  if (taken) {
    held_ = id;
    b->inHand = true;
  }
  boxPickedUp.Raise({id, b->kind, b->count(), taken});
  return taken;
}

bool Floor::PutInHand(BoxId id) {
  BoxState* b = boxAt(id);
  if (!b || held_ != kNoId) return false;
  held_ = id;
  b->inHand = true;
  return true;
}

bool Floor::Drop(BoxId id) {
  BoxState* b = boxAt(id);
  if (!b) return false;
  // Copied before the reset destroys the box. A box that is not in hand can be dropped too, and
  // the hand then keeps what it holds.
  const BoxDropped e{id, b->kind, b->count()};
  if (held_ == id) held_ = kNoId;
  boxes_[static_cast<size_t>(id)].reset();
  boxDropped.Raise(e);
  return true;
}

void Floor::RemoveBox(BoxId id) {
  if (!boxAt(id)) return;
  if (held_ == id) held_ = kNoId;
  boxes_[static_cast<size_t>(id)].reset();
}

void Floor::SetBoxSlots(BoxId id, std::vector<bool> slots) {
  if (BoxState* b = boxAt(id)) b->slots = std::move(slots);
}

// --- card holder --------------------------------------------------------------

bool Floor::HoldPack(ItemType kind) {
  // holderSlots_ starts at 0, so no pack is accepted until SetHolderSlots has been called.
  if (!IsPack(kind) || HolderFull()) return false;
  holder_.push_back(kind);
  packHeld.Raise({kind, static_cast<int>(holder_.size())});
  return true;
}

void Floor::TapHolder() {
  if (holder_.empty()) return;
  // True once in the floor's lifetime; a tap on an empty holder returns earlier and does not use
  // it up.
  const bool first = !holderTapped_;
  holderTapped_ = true;
  cardHolderTapped.Raise({first});
}

bool Floor::StartOpening() {
  if (holder_.empty()) return false;
  // Stays false for later packs until EndOpening. With two packs waiting, the first start reports
  // waiting 2 and first true; after OpenFrontPack the next reports waiting 1 and first false.
  const bool first = !opening_;
  opening_ = true;
  packOpeningStarted.Raise({holder_.front(), static_cast<int>(holder_.size()), first});
  return true;
}

bool Floor::OpenFrontPack() {
  if (holder_.empty()) return false;
  const ItemType kind = holder_.front();
  // Packs leave in the order they came in.
  holder_.erase(holder_.begin());
  ++packsOpened_;
  packOpened.Raise({kind, packsOpened_});
  return true;
}

void Floor::EndOpening() {
  // A second call raises nothing, so the end is announced once per opening.
  if (!opening_) return;
  opening_ = false;
  packsOpeningEnded.Raise({});
}

// --- display tables -----------------------------------------------------------

TableSlotId Floor::AddTableSlot(std::string name) {
  slots_.push_back({std::move(name), {}});
  return static_cast<TableSlotId>(slots_.size() - 1);
}

const TableSlotState* Floor::tableSlot(TableSlotId id) const {
  return id >= 0 && id < static_cast<int>(slots_.size()) ? &slots_[static_cast<size_t>(id)] : nullptr;
}

bool Floor::DisplayCard(TableSlotId id, const std::string& card, bool kept, bool adDue) {
  if (id < 0 || id >= static_cast<int>(slots_.size()) || card.empty()) return false;
  TableSlotState& slot = slots_[static_cast<size_t>(id)];
  if (!slot.free()) return false;
  slot.card = card;
  cardDisplayed.Raise({id, card, kept, adDue});
  return true;
}

bool Floor::TakeCard(TableSlotId id) {
  if (id < 0 || id >= static_cast<int>(slots_.size())) return false;
  TableSlotState& slot = slots_[static_cast<size_t>(id)];
  if (slot.free()) return false;
  const std::string card = std::move(slot.card);
  // A moved-from string has no guaranteed content, so it is cleared explicitly: free() depends on
  // it being empty. The slot is free before the event, so a listener can display a new card there.
  slot.card.clear();
  cardTakenFromTable.Raise({id, card});
  return true;
}

}  // namespace game
