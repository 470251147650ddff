/*
 * Translates a ShopWorld to store tables and back, and checks a kept shop against its own counts.
 * ShopWorldTables writes and ReadShopWorld reads with the same column lists, so the two must
 * change together. Reading trusts no cell: each row is tested through Cells, and one that does not
 * fit goes to the aside list with a reason while the rest still loads. CheckKeptShop builds on
 * that reader and compares the result with the cash ledger, the count of items bought and the card
 * collection.
 */
#include "game/shop/ShopWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/RunState.h"
#include "game/shell/CashLedger.h"

namespace game {

namespace {

using engine::StoreCell;
using engine::StoreRow;
using engine::StoreTable;

// The reader addresses cells by their position in these lists: order_seconds, for instance, is
// cell 4 of the header. Reordering a list means changing the writer's rows and the reader's
// indices as well.
const std::vector<std::string> kHeader{"version", "open", "served", "objective", "order_seconds"};
const std::vector<std::string> kPrices{"kind", "sell_cents"};
const std::vector<std::string> kShelves{"shelf", "kind", "sell_cents"};
const std::vector<std::string> kBoxes{"box", "kind", "x", "y", "z", "yaw", "in_hand"};
// The box number ties these rows to those of shop_boxes.
const std::vector<std::string> kBoxItems{"box", "sell_cents"};
const std::vector<std::string> kOrder{"row", "boxes"};
const std::vector<std::string> kTables{"slot", "card", "sell_cents"};
const std::vector<std::string> kHolder{"kind", "sell_cents"};
const std::vector<std::string> kTally{"name", "value"};

// Pairs a stored name with the member it belongs to, so that writing and reading share one table.
struct TallyField {
  const char* name;
  int64_t ShopTally::*field;
};
// A new count needs only its entry here to be saved and loaded. The names are what the store
// holds: after renaming one, rows kept under the old name are put aside as unknown.
constexpr TallyField kTallyFields[] = {
    {"start_cents", &ShopTally::startCents},   {"boxes_bought", &ShopTally::boxesBought},
    {"spent_cents", &ShopTally::spentCents},   {"items_sold", &ShopTally::itemsSold},
    {"cards_sold", &ShopTally::cardsSold},     {"revenue_cents", &ShopTally::revenueCents},
    {"packs_opened", &ShopTally::packsOpened}, {"ledger_from", &ShopTally::ledgerFrom},
};

// These three settle which alternative a cell holds. A bool or an int becomes int64_t on the way
// in, which is the type the reader asks for.
StoreCell Text(const std::string& s) {
  return StoreCell(s);
}
StoreCell Int(int64_t i) {
  return StoreCell(i);
}
StoreCell Real(double d) {
  return StoreCell(d);
}

// Reading one row's cells; the first that is not what it should be names the fault.
struct Cells {
  // Only a reference, so a Cells must not outlive the row it reads.
  const StoreRow& row;
  // The first thing found wrong stays here and later ones do not replace it. Callers test it
  // before they use any of the returned optionals, since an empty fault means that all of them
  // have values.
  std::string fault;

  // A missing cell, another type and a value outside lo to hi are all refused; both ends of the
  // range are allowed.
  std::optional<int64_t> Integer(size_t i, int64_t lo, int64_t hi, const char* what) {
    const int64_t* v = i < row.size() ? std::get_if<int64_t>(&row[i]) : nullptr;
    if (!v || *v < lo || *v > hi) {
      if (fault.empty()) fault = fmt::format("{} is not a whole number from {} to {}", what, lo, hi);
      return std::nullopt;
    }
    return *v;
  }
  // Takes a whole number as well as a real one. A missing or wrongly typed cell becomes NAN, so
  // that the one test below refuses it together with infinities and values out of range.
  std::optional<double> Number(size_t i, double lo, double hi, const char* what) {
    double v = 0;
    if (i < row.size()) {
      if (auto* d = std::get_if<double>(&row[i]))
        v = *d;
      else if (auto* n = std::get_if<int64_t>(&row[i]))
        v = static_cast<double>(*n);
      else
        v = NAN;
    } else {
      v = NAN;
    }
    if (!std::isfinite(v) || v < lo || v > hi) {
      if (fault.empty()) fault = fmt::format("{} is not a number from {} to {}", what, lo, hi);
      return std::nullopt;
    }
    return v;
  }
  std::optional<std::string> String(size_t i, const char* what) {
    const std::string* v = i < row.size() ? std::get_if<std::string>(&row[i]) : nullptr;
    // An empty string counts as missing, so a kept path, card id or kind always has at least one
    // character.
    if (!v || v->empty()) {
      if (fault.empty()) fault = fmt::format("{} is not a name", what);
      return std::nullopt;
    }
    return *v;
  }
  std::optional<ItemType> Kind(size_t i) {
    auto name = String(i, "the kind");
    if (!name) return std::nullopt;
    // An unknown name comes back as None, which is never a valid kind in a row.
    ItemType kind = ItemTypeFromName(*name);
    if (kind == ItemType::None) {
      if (fault.empty()) fault = fmt::format("the game has no kind \"{}\"", *name);
      return std::nullopt;
    }
    return kind;
  }
};

// A price a player can set: up to a million dollars.
constexpr int64_t kMaxCents = 100'000'000;

}  // namespace

// Returns a reference into one shared value, so an assignment through it, as in ShopKeeper,
// replaces the tally for everyone.
ShopTally& ShopTally::Current() {
  static engine::RunValue<ShopTally> tally{ShopTally{}};
  return tally.get();
}

bool ShopWorld::hasOrder() const {
  for (int n : orderBoxes)
    if (n > 0) return true;
  return false;
}

// Searches the names that ItemTypeName gives for kinds 1 to 8, so there is no second list to keep
// in step. The match is exact, including case.
ItemType ItemTypeFromName(const std::string& name) {
  for (int i = 1; i <= 8; ++i)
    if (ItemTypeName(static_cast<ItemType>(i)) == name) return static_cast<ItemType>(i);
  return ItemType::None;
}

int64_t ToCents(Money amount) {
  return amount.cents();
}

// An amount beyond the limit of Money in either direction is brought back to that limit.
Money FromCents(int64_t cents) {
  return Money::Cents(std::clamp(cents, -Money::kLimit, Money::kLimit));
}

// Adds every table even when it has no rows. Each one replaces its stored table whole, so leaving
// an empty one out would keep its old rows alive, such as the last pack sold from the holder.
std::vector<StoreTable> ShopWorldTables(const ShopWorld& w) {
  std::vector<StoreTable> t;
  t.push_back({"shop",
               kHeader,
               {{Int(kShopWorldVersion), Int(w.open), Int(w.served), Int(w.objective),
                 Real(w.hasOrder() ? w.orderSecondsLeft : 0.0)}}});
  StoreTable prices{"shop_prices", kPrices, {}};
  for (int k = 1; k < 9; ++k)
    if (w.kindPrices[k])
      prices.rows.push_back({Text(ItemTypeName(static_cast<ItemType>(k))), Int(*w.kindPrices[k])});
  t.push_back(std::move(prices));
  StoreTable shelves{"shop_shelves", kShelves, {}};
  // One row per item, in stack order: three packs at 4.50 give three rows with 450. A shelf
  // without items leaves no trace.
  for (const ShopWorld::ShelfStock& s : w.shelves)
    for (int64_t cents : s.sellCents)
      shelves.rows.push_back({Text(s.shelf), Text(ItemTypeName(s.kind)), Int(cents)});
  t.push_back(std::move(shelves));
  StoreTable boxes{"shop_boxes", kBoxes, {}};
  StoreTable boxItems{"shop_box_items", kBoxItems, {}};
  for (size_t i = 0; i < w.boxes.size(); ++i) {
    const ShopWorld::KeptBox& b = w.boxes[i];
    // Numbers start at 1, the lowest the reader accepts. They hold for one save only, as they
    // follow the order of the list.
    const int64_t id = static_cast<int64_t>(i + 1);
    boxes.rows.push_back({Int(id), Text(ItemTypeName(b.kind)), Real(b.at.x), Real(b.at.y), Real(b.at.z),
                          Real(b.yaw), Int(b.inHand)});
    for (int64_t cents : b.sellCents) boxItems.rows.push_back({Int(id), Int(cents)});
  }
  t.push_back(std::move(boxes));
  t.push_back(std::move(boxItems));
  StoreTable order{"shop_order", kOrder, {}};
  // Rows without boxes are left out, because the reader takes counts from 1 up.
  for (size_t row = 0; row < w.orderBoxes.size(); ++row)
    if (w.orderBoxes[row] > 0) order.rows.push_back({Int(static_cast<int64_t>(row)), Int(w.orderBoxes[row])});
  t.push_back(std::move(order));
  StoreTable tables{"shop_tables", kTables, {}};
  for (const ShopWorld::TableCardKept& c : w.tableCards)
    tables.rows.push_back({Text(c.slot), Text(c.card), Int(c.sellCents)});
  t.push_back(std::move(tables));
  StoreTable holder{"shop_holder", kHolder, {}};
  for (auto& [kind, cents] : w.holder) holder.rows.push_back({Text(ItemTypeName(kind)), Int(cents)});
  t.push_back(std::move(holder));
  StoreTable tally{"shop_tally", kTally, {}};
  for (const TallyField& f : kTallyFields) tally.rows.push_back({Text(f.name), Int(w.tally.*f.field)});
  t.push_back(std::move(tally));
  return t;
}

// Agrees with ReadShopWorld, which also counts a shop as found when its header table cannot be
// read.
bool HasKeptShop(engine::KeyValueStore& store) {
  std::vector<StoreRow> rows;
  std::string error;
  // A header that cannot be read is still a shop that was kept: its readable
  // part loads, and the starter boxes would be a gift on top.
  if (!store.ReadTable("shop", {"version"}, rows, error)) return true;
  return !rows.empty();
}

void ClearKeptShop(engine::KeyValueStore& store) {
  // An empty world is used for its table names and columns. Its rows still have to be cleared: the
  // header and the tally are written even for an empty shop, and a header row left behind would
  // make HasKeptShop answer true.
  std::vector<StoreTable> empty = ShopWorldTables(ShopWorld{});
  for (StoreTable& t : empty) t.rows.clear();
  store.SubmitBatch({std::move(empty), {}});
  // On return the clearing has gone through the writer, so a read that follows does not meet the
  // old shop.
  store.WaitForWrites();
}

// Returns one line of text for each disagreement and nothing for a shop that adds up or was never
// kept. It changes nothing in the store.
std::vector<std::string> CheckKeptShop(engine::KeyValueStore& store, int starterBoxes, int itemsPerBox) {
  std::vector<std::string> faults;
  // Without a card lookup, unknown card ids pass the reader here; the collection check at the end
  // still catches those the player does not own.
  ShopWorldRead read = ReadShopWorld(store, ShopBounds{}, nullptr);
  if (!read.found) return faults;
  for (const AsideRow& row : read.aside)
    faults.push_back("a row does not read: " + row.source + " " + row.reason);
  const ShopWorld& w = read.world;
  const ShopTally& t = w.tally;
  for (std::string& fault : CheckKeptLedger(store)) faults.push_back(std::move(fault));
  std::vector<LedgerEntry> ledger;
  std::string error;
  // A negative ledgerFrom skips the comparison with the ledger.
  if (t.ledgerFrom >= 0 && ReadKeptLedger(store, ledger, error)) {
    int64_t orders = 0, sales = 0;
    for (const LedgerEntry& e : ledger) {
      // The entry numbered ledgerFrom is itself still from before the shop.
      if (e.sequence <= t.ledgerFrom) continue;
      // An order takes cash, so its amount is negative: one of -12000 cents adds 12000 to orders,
      // which can then be compared with spentCents.
      if (e.reason == CashReason::Order) orders -= e.amount.cents();
      if (e.reason == CashReason::Sale) sales += e.amount.cents();
    }
    if (orders != t.spentCents || sales != t.revenueCents)
      faults.push_back(
          fmt::format("the ledger has orders of {} cents and sales of {} since the shop was new, but the "
                      "shop counts {} and {}",
                      orders, sales, t.spentCents, t.revenueCents));
  }
  int64_t items = 0;
  for (const ShopWorld::ShelfStock& s : w.shelves) items += static_cast<int64_t>(s.sellCents.size());
  for (const ShopWorld::KeptBox& b : w.boxes) items += static_cast<int64_t>(b.sellCents.size());
  items += static_cast<int64_t>(w.holder.size());
  // Boxes still on their way are already paid for and counted in boxesBought, so their items
  // belong in the sum.
  for (int n : w.orderBoxes) items += int64_t{n} * itemsPerBox;
  // Every item bought must be in the shop, sold or opened. With 2 starter boxes, 3 bought and 12
  // items a box that makes 60, for example 40 in the shop, 15 sold and 5 opened.
  const int64_t bought = (starterBoxes + t.boxesBought) * itemsPerBox;
  if (items + t.itemsSold + t.packsOpened != bought)
    faults.push_back(fmt::format("{} items were bought, but {} are in the shop, {} sold and {} opened",
                                 bought, items, t.itemsSold, t.packsOpened));
  std::map<std::string, int> owned;
  // Parsing without exceptions turns bad text into a value that is not an object. The collection
  // then counts as empty, and each card on a table is reported.
  const nlohmann::json doc = nlohmann::json::parse(store.GetString("PurchasedCards", ""), nullptr, false);
  if (doc.is_object() && doc.contains("cards") && doc["cards"].is_array())
    for (const nlohmann::json& card : doc["cards"])
      if (card.is_object() && card.contains("id") && card["id"].is_string())
        ++owned[card["id"].get<std::string>()];
  // Each table card uses up one owned copy, the same rule that Restore applies.
  for (const ShopWorld::TableCardKept& c : w.tableCards)
    if (owned[c.card]-- <= 0)
      faults.push_back("the table shows a card the collection does not hold: " + c.card);
  return faults;
}

// Never gives up on the shop as a whole once it is found. The tables are read one after another,
// and boxes have to come before their items, which are matched to them by number.
ShopWorldRead ReadShopWorld(engine::KeyValueStore& store, const ShopBounds& bounds,
                            const std::function<bool(const std::string&)>& knownCard) {
  ShopWorldRead out;
  ShopWorld& w = out.world;
  // A table that cannot be read yields one aside entry with an empty row text and no rows, so its
  // loop below simply does not run.
  auto read = [&](const char* table, const std::vector<std::string>& columns) {
    std::vector<StoreRow> rows;
    std::string error;
    if (!store.ReadTable(table, columns, rows, error)) {
      out.aside.push_back({table, "", "the table cannot be read: " + error});
      rows.clear();
    }
    return rows;
  };
  auto aside = [&](const char* table, const StoreRow& row, const std::string& why) {
    out.aside.push_back({table, RowText(row), why});
  };

  std::vector<StoreRow> header = read("shop", kHeader);
  // Only the read of "shop" can have added to aside by now, so an unreadable header still means
  // there is a shop.
  out.found = !header.empty() || !out.aside.empty();
  if (!out.found) return out;
  out.savedAt = SavedAt(store, "shop");
  if (!header.empty()) {
    Cells c{header[0], {}};
    auto version = c.Integer(0, 1, kShopWorldVersion, "the version");
    auto open = c.Integer(1, 0, 1, "open");
    auto served = c.Integer(2, 0, 1'000'000'000, "the served count");
    auto objective = c.Integer(3, 0, 6, "the objective step");
    auto seconds = c.Number(4, 0, 3600, "the delivery's seconds left");
    // The header is taken or refused whole. If refused, the door, the served count, the objective
    // and the delivery time keep their defaults, and the other tables are still read. A version
    // above kShopWorldVersion is refused this way too.
    if (!c.fault.empty() || !version) {
      aside("shop", header[0], c.fault);
    } else {
      w.open = *open;
      w.served = static_cast<int>(*served);
      w.objective = static_cast<int>(*objective);
      w.orderSecondsLeft = static_cast<float>(*seconds);
    }
  }
  for (const StoreRow& row : read("shop_prices", kPrices)) {
    Cells c{row, {}};
    auto kind = c.Kind(0);
    auto cents = c.Integer(1, 0, kMaxCents, "the price");
    if (!c.fault.empty())
      aside("shop_prices", row, c.fault);
    else
      w.kindPrices[static_cast<size_t>(*kind)] = *cents;
  }
  for (const StoreRow& row : read("shop_shelves", kShelves)) {
    Cells c{row, {}};
    auto shelf = c.String(0, "the shelf");
    auto kind = c.Kind(1);
    auto cents = c.Integer(2, 0, kMaxCents, "the price");
    if (!c.fault.empty()) {
      aside("shop_shelves", row, c.fault);
      continue;
    }
    // Rows of one shelf need not be adjacent. The first makes the entry and settles the kind;
    // later ones add their price, so the order of the rows becomes the order of the stack.
    auto same = std::find_if(w.shelves.begin(), w.shelves.end(),
                             [&](const ShopWorld::ShelfStock& s) { return s.shelf == *shelf; });
    if (same == w.shelves.end()) {
      w.shelves.push_back({*shelf, *kind, {}});
      same = std::prev(w.shelves.end());
    }
    if (same->kind != *kind) {
      aside("shop_shelves", row, "a shelf holds one kind");
      continue;
    }
    same->sellCents.push_back(*cents);
  }
  // Stored number to place in w.boxes. The two drift apart when a box is refused: of boxes 1, 2
  // and 3 without the second, number 3 sits at index 1, and the items of number 2 are put aside.
  std::map<int64_t, size_t> boxIndex;
  bool handTaken = false;
  for (const StoreRow& row : read("shop_boxes", kBoxes)) {
    Cells c{row, {}};
    auto id = c.Integer(0, 1, 1'000'000, "the box");
    auto kind = c.Kind(1);
    auto inHand = c.Integer(6, 0, 1, "in hand");
    // The optionals are opened only while fault is empty; these checks must keep that guard in
    // front.
    if (c.fault.empty() && boxIndex.count(*id)) c.fault = "a second box with the same number";
    if (c.fault.empty() && *inHand && handTaken) c.fault = "a second box in the hand";
    if (!c.fault.empty()) {
      aside("shop_boxes", row, c.fault);
      continue;
    }
    ShopWorld::KeptBox box{*kind, glm::vec3(0), 0, *inHand != 0, {}};
    // A box in the hand has no place of its own, so its stored position is not looked at.
    if (!box.inHand) {
      // A second reader keeps a bad position apart from what refuses the box itself: the box is
      // kept either way.
      Cells where{row, {}};
      auto x = where.Number(2, bounds.min.x, bounds.max.x, "the box's x");
      auto y = where.Number(3, bounds.min.y, bounds.max.y, "the box's height");
      auto z = where.Number(4, bounds.min.z, bounds.max.z, "the box's z");
      auto yaw = where.Number(5, -3600, 3600, "the box's turn");
      if (where.fault.empty()) {
        box.at = glm::vec3(*x, *y, *z);
        box.yaw = static_cast<float>(*yaw);
      } else {
        // Off the lot, it is still the player's: it waits at the delivery point.
        aside("shop_boxes", row, where.fault + "; the box waits at the delivery point");
        // NaN is the mark that Restore looks for when it sends a box to the delivery point.
        box.at = glm::vec3(NAN);
      }
    }
    handTaken = handTaken || box.inHand;
    boxIndex[*id] = w.boxes.size();
    w.boxes.push_back(box);
  }
  for (const StoreRow& row : read("shop_box_items", kBoxItems)) {
    Cells c{row, {}};
    auto id = c.Integer(0, 1, 1'000'000, "the box");
    auto cents = c.Integer(1, -1, kMaxCents, "the price");  // -1: at the cost
    if (c.fault.empty() && !boxIndex.count(*id)) c.fault = "no box with that number";
    // The index exists, as the check before has made sure of it. A thirteenth item is put aside.
    if (c.fault.empty() && w.boxes[boxIndex[*id]].sellCents.size() >= 12)
      c.fault = "a box holds twelve items";
    if (!c.fault.empty()) {
      aside("shop_box_items", row, c.fault);
      continue;
    }
    w.boxes[boxIndex[*id]].sellCents.push_back(*cents);
  }
  for (const StoreRow& row : read("shop_order", kOrder)) {
    Cells c{row, {}};
    // The rows run from 0 to 7 and index orderBoxes directly. Counts for the same row add up, so 2
    // and 3 give 5 boxes.
    auto r = c.Integer(0, 0, 7, "the laptop row");
    auto boxes = c.Integer(1, 1, 1000, "the boxes");
    if (!c.fault.empty())
      aside("shop_order", row, c.fault);
    else
      w.orderBoxes[static_cast<size_t>(*r)] += static_cast<int>(*boxes);
  }
  for (const StoreRow& row : read("shop_tables", kTables)) {
    Cells c{row, {}};
    auto slot = c.String(0, "the slot");
    auto card = c.String(1, "the card");
    auto cents = c.Integer(2, 0, kMaxCents, "the price");
    // The catalogue is asked only if the caller gave a lookup.
    if (c.fault.empty() && knownCard && !knownCard(*card)) c.fault = "the catalogue has no card " + *card;
    if (!c.fault.empty())
      aside("shop_tables", row, c.fault);
    else
      w.tableCards.push_back({*slot, *card, *cents});
  }
  for (const StoreRow& row : read("shop_holder", kHolder)) {
    Cells c{row, {}};
    auto kind = c.Kind(0);
    auto cents = c.Integer(1, 0, kMaxCents, "the price");
    // Any other kind is put aside here, before Restore would try to put it into the holder.
    if (c.fault.empty() && !IsPack(*kind)) c.fault = "the card holder takes packs";
    if (!c.fault.empty())
      aside("shop_holder", row, c.fault);
    else
      w.holder.emplace_back(*kind, *cents);
  }
  for (const StoreRow& row : read("shop_tally", kTally)) {
    Cells c{row, {}};
    auto name = c.String(0, "the count");
    // Negative values are allowed, and the wide limit leaves room for adding to a count after
    // loading.
    auto value = c.Integer(1, -(int64_t{1} << 60), int64_t{1} << 60, "its value");
    const TallyField* field = nullptr;
    // A row without a readable name matches no field, but its fault is already set by then, so the
    // name is not opened below.
    for (const TallyField& f : kTallyFields)
      if (name && *name == f.name) field = &f;
    if (c.fault.empty() && !field) c.fault = "the shop counts no " + *name;
    if (!c.fault.empty())
      aside("shop_tally", row, c.fault);
    else
      w.tally.*field->field = *value;
  }
  return out;
}

}  // namespace game
