/*
 * Plays the shop on its own, mostly through the keys, taps and clicks a player has, and reports
 * how business went. PlayShop hands a ShopStrategy to RunBot: Begin prepares the saved data and
 * loads the scene, Turn makes one decision, AfterFrames watches cash and queue, and End takes the
 * final figures. A decision reads the state, acts through the Driver, then often reads the state
 * again to see whether the action worked. What has to last between turns, such as kinds still to
 * be priced, sits in the strategy's fields. Throwing Stopped gives up on a run that cannot go on.
 */
#include "app/scenario/ShopBot.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

#include "app/scenario/Placement.h"
#include "app/scenario/Script.h"
#include "app/scenario/StateDump.h"
#include "engine/core/Screen.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Shape.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/shell/CashLedger.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/ShopKeeper.h"
#include "game/shop/ShopWorld.h"
#include "scenes/kit/StateSections.h"

namespace app::scenario {

namespace {

using engine::SceneObject;

constexpr const char* kMenu = "HUD/Ordering/Order Menu/Laptop/Screen";
// Sell a little above cost: the price panel goes up to 1.3 times.
constexpr float kMarkup = 1.1f;
// Pack kinds the order menu offers, by row; a box holds a dozen.
constexpr std::array<const char*, 4> kPackKinds = {"BasicPack", "RarePack", "EpicPack", "LegendaryPack"};
// Dollars per box, by the same row number as the order menu. Used to plan an order within the cash
// at hand; what was really spent is measured from the cash afterwards.
constexpr std::array<float, 4> kPackBoxPrice = {24, 60, 144, 360};

std::optional<double> Money(const std::string& text) {
  // Reads what follows the last '$', so "Change: $3.50" gives 3.5. Text without a '$' gives
  // nothing.
  size_t dollar = text.rfind('$');
  if (dollar == std::string::npos) return std::nullopt;
  return ParseNumber(text.substr(dollar + 1));
}

// The bot's decisions and the figures it collects. A turn does one job and returns, so the next
// turn chooses again from the shop as it then stands.
class ShopStrategy : public BotStrategy {
 public:
  explicit ShopStrategy(bool continuing) : continuing_(continuing) {}

  std::string Begin(Driver& driver) override {
    // Set before anything else, because Cash and Frames below go through it.
    d_ = &driver;
    // Past the first visit's tutorial, with what it gives a new player; a
    // bot that goes on keeps the shop and the cash it finds.
    engine::KeyValueStore& store = engine::Store();
    // The store is prepared before LoadScene, so the scene starts from these values. A continuing
    // bot with no saved cash gets the starting sum as well.
    store.SetInt("ShopTutorial", 1);
    if (!continuing_) game::ClearKeptShop(store);
    if (!continuing_ || !store.HasKey(game::PlayerPrefManager::CashKey))
      game::CashLedger::Set(game::Money::WholeDollars(kStartCash), game::CashReason::TutorialReset);
    // A returned text is the reason the run cannot start; an empty one means it can.
    if (!driver.world().LoadScene("Shop Gameplay")) return "the shop scene did not load";
    // The baseline for SyncRevenue. Without it the starting cash would itself be booked as revenue
    // on the first look.
    lastCash_ = report_.cashStart = Cash();
    Frames(3);  // a box kept in hand is back in it
    if (auto* keeper = driver.world().scene().FindObjectOfType<game::ShopKeeper>()) {
      // Records what the shop held on arrival, so a continued run can be compared with the one
      // before. One sellCents entry stands for one item.
      const game::ShopWorld w = keeper->GatherShop();
      int shelved = 0, inBoxes = 0, onTheWay = 0;
      for (const auto& s : w.shelves) shelved += static_cast<int>(s.sellCents.size());
      for (const auto& b : w.boxes) inBoxes += static_cast<int>(b.sellCents.size());
      for (int n : w.orderBoxes) onTheWay += n;
      report_.found = {{"kept", keeper->wasKept()},
                       {"boxes", w.boxes.size()},
                       {"itemsInBoxes", inBoxes},
                       {"itemsShelved", shelved},
                       {"boxesOnTheWay", onTheWay},
                       {"tableCards", w.tableCards.size()},
                       {"open", w.open},
                       {"cash", std::round(Cash() * 100.0) / 100.0}};
    }
    return "";
  }

  void AfterFrames(Driver& driver) override {
    // A few looks at the cash a second are enough: it only grows between
    // orders, and an order looks before and after it pays. Only the
    // sections these looks read are built.
    if (driver.frames() - lastCashFrame_ >= 30) {
      // Thirty frames are half a game second at 1/60 s. Any SyncRevenue call restarts the count,
      // so a look made elsewhere puts this one off.
      const State glance = scenes::state::CollectSections(driver.scene(), {"progress", "customers"});
      SyncRevenue(glance);
      WatchForStall(driver, glance);
    }
  }

  void End(Driver& driver) override {
    // Books the sales made since the last look before the closing figures are taken.
    SyncRevenue();
    report_.cashEnd = Cash();
    report_.minutes = driver.gameSeconds() / 60.0;
    report_.served = ServedCount();
  }

  void Turn(Driver& driver) override {
    d_ = &driver;
    TurnOnce();
  }

  BotReport& report() { return report_; }

 private:
  static constexpr int kStartCash = 500;
  // No real count is -1, so the first look counts as progress and starts the stall clock.
  int lastServed_ = -1;
  // The game time, in seconds, when the queue was last seen moving or had no need to.
  double lastProgress_ = 0;
  // The reason for a stall, empty while there is none. WatchForStall sets it and the next TurnOnce
  // throws it.
  std::string stall_;

  // ---- time ----

  void Frames(int n) { d_->Frames(n); }
  long long frames() const { return d_->frames(); }
  // Sales are credited as the last item is bagged.
  void SyncRevenue() { SyncRevenue(Now()); }
  void SyncRevenue(const State& s) {
    lastCashFrame_ = frames();
    const double cash = Cash(s);
    // Only a rise is income: from 500 to 512 adds 12, while a fall just moves the baseline. The
    // small margin keeps rounding noise out.
    if (cash > lastCash_ + 1e-4) report_.revenue += cash - lastCash_;
    lastCash_ = cash;
  }
  void Wait(double seconds) {
    // Rounds up to whole frames and runs at least one: 0.04 s is 2.4 frames at 1/60 s, so it takes
    // 3.
    Frames(std::max(1, static_cast<int>(std::ceil(seconds / Driver::kFrameTime))));
  }

  void Note(const std::string& text) { BotStrategy::Note(*d_, text); }

  // ---- what the player sees ----

  engine::Scene& Scene() { return d_->scene(); }
  const State& Now() { return d_->Now(); }
  double Cash() { return Cash(Now()); }
  static double Cash(const State& s) {
    const State* c = StateAt(s, "cash");
    // Missing or non-numeric cash reads as 0 rather than failing.
    return c && c->is_number() ? c->get<double>() : 0.0;
  }
  int ServedCount() {
    const State& s = Now();
    const State* c = StateAt(s, "served");
    return c && c->is_number() ? c->get<int>() : 0;
  }
  SceneObject* Shown(const std::string& path) { return d_->Shown(path); }
  std::string TextAt(const std::string& path) { return d_->TextAt(path); }

  // ---- the player's hands ----

  // An ad that comes up is watched and closed before anything else.
  void Key(engine::Key key, float hold = 0) {
    (void)d_->Key(key, hold);
    // Repeats until no ad is left, so the callers' checks after a key press look at the shop and
    // not at an ad.
    while (CloseAd()) {
    }
  }
  bool Click(const std::string& path) { return static_cast<bool>(d_->Click(path)); }
  bool SetSlider(const std::string& path, float value) {
    return static_cast<bool>(d_->SetSlider(path, value, true));
  }
  void LookAt(glm::vec3 target) { (void)d_->Look(target); }
  // The same walk a scenario's goto makes, settling a little quicker.
  bool GoTo(SceneObject& target, float settle = 0.3f) { return static_cast<bool>(d_->Goto(target, settle)); }
  bool GoTo(const std::string& path) {
    SceneObject* o = Shown(path);
    return o && GoTo(*o);
  }
  bool Tap(SceneObject& o) { return static_cast<bool>(d_->Tap(o)); }

  // ---- a queue that stops moving ----

  // Nobody served for this long while customers wait in line, and no sale
  // under way at the counter: the shop has stalled, and playing on shows
  // nothing more.
  static constexpr double kStallSeconds = 180;

  void WatchForStall(Driver& driver, const State& s) {
    const State* served = StateAt(s, "served");
    const State* queue = StateAt(s, "shop.queue");
    const State* paying = StateAt(s, "shop.counter.awaitingPayment");
    const int count = served && served->is_number() ? served->get<int>() : 0;
    const bool waiting = queue && queue->is_number() && queue->get<int>() > 0;
    const bool midSale = paying && paying->is_boolean() && paying->get<bool>();
    // Any one of these restarts the clock: somebody was served, nobody waits, or a payment is
    // awaited at the counter.
    if (count != lastServed_ || !waiting || midSale) {
      lastServed_ = count;
      lastProgress_ = driver.gameSeconds();
      return;
    }
    // With the count stuck and a line waiting since game second 100, the stall is declared at the
    // first look from second 280 on. Once set, the first reason is kept.
    if (driver.gameSeconds() - lastProgress_ < kStallSeconds || !stall_.empty()) return;
    // The queue pointer cannot be null here: without a positive number in it, the branch above
    // would have returned.
    stall_ = fmt::format("the queue stalled: nobody was served for {:g} game minutes while {} waited in line",
                         kStallSeconds / 60, queue->get<int>());
    if (const State* people = StateAt(s, "shop.people")) report_.stalledCustomers = *people;
  }

  // ---- one decision ----

  void TurnOnce() {
    // The stall is noticed while frames pass but thrown here, at the start of a turn, so the
    // action under way is finished first.
    if (!stall_.empty()) throw Stopped{stall_};
    // An ad or something to resume takes the whole turn, since the shop cannot be worked until it
    // is gone.
    if (CloseAd() || Resume(*d_)) return;
    if (Seated()) {
      // The bot does not leave its seat in the middle of a sale, however urgent the floor is.
      if (!SaleUnderWay() && NeedsFloorWork()) {
        Note("stands up from the counter");
        Click("HUD/Gameplay/Exit");
        Wait(0.3);
        return;
      }
      ServeOnce();
      return;
    }
    // A copy, so the whole decision rests on one snapshot although the jobs below run frames. The
    // checks form a priority list: the first job that applies takes the turn, and sitting down is
    // what remains.
    State s = Now();
    if (Holding(s)) {
      StockFromHeldBox(s);
      return;
    }
    // Pricing waits until the hands are free but comes before the next delivery box, so new stock
    // does not stay at its old price for long.
    if (!unpriced_.empty()) {
      PriceKind(*unpriced_.begin());
      return;
    }
    if (SceneObject* box = Scene().Find("Delivery Box")) {
      PickUp(*box);
      return;
    }
    if (ShouldOrder(s)) {
      Order(s);
      return;
    }
    // Opening waits for a rack that is empty as long as it can still be restocked. If it cannot,
    // the shop opens with the stock it has rather than staying shut for good.
    if (!ShopOpen(s) && StockOnShelves(s) > 0 && (!SomeRackEmpty(s) || !CanRestock(s))) {
      Note("opens the shop");
      Key(engine::Key::O);
      Wait(0.6);
      return;
    }
    if (HolderPacks(s) > 0) {
      OpenPacks();
      return;
    }
    // LayCard and TakePackToOpen return false when they did not get their job done, and the turn
    // then moves on to the next choice.
    if (LayCard(s)) return;
    if (TakePackToOpen(s)) return;
    SitDown();
  }

  // ---- ads and pauses ----

  bool CloseAd() { return WatchAd(*d_); }

  // ---- the floor ----

  static bool Holding(const State& s) {
    // A box with a count of 0 is still held, so StockFromHeldBox gets its turn to throw it away.
    const State* held = StateAt(s, "shop.held");
    return held && held->is_object() && StateAt(*held, "count");
  }
  static bool ShopOpen(const State& s) {
    const State* open = StateAt(s, "shop.open");
    return open && open->is_boolean() && open->get<bool>();
  }
  static int HolderPacks(const State& s) {
    const State* packs = StateAt(s, "shop.holder.packs");
    return packs && packs->is_number() ? packs->get<int>() : 0;
  }
  static bool OrderPending(const State& s) {
    const State* placed = StateAt(s, "shop.order.placed");
    return placed && placed->is_boolean() && placed->get<bool>();
  }
  struct ShelfView {
    std::string path;
    std::string item;  // empty when the shelf is empty
    int count = 0;
  };
  static std::vector<ShelfView> Shelves(const State& s) {
    std::vector<ShelfView> out;
    const State* shelves = StateAt(s, "shop.shelves");
    if (!shelves || !shelves->is_object()) return out;
    for (auto& [path, shelf] : shelves->items()) {
      if (path.rfind("Rack", 0) != 0) continue;  // the display tables' slots sell single cards
      ShelfView v;
      v.path = path;
      // Each shelf must carry both "item" and "count", because indexing a const json does not
      // check for a missing key. An item that is not a string reads as an empty shelf.
      const State& item = shelf["item"];
      v.item = item.is_string() ? item.get<std::string>() : "";
      v.count = shelf["count"].is_number() ? shelf["count"].get<int>() : 0;
      out.push_back(std::move(v));
    }
    return out;
  }
  // "Rack A/Shelf 1" gives "Rack A". A path without a slash is returned whole.
  static std::string RackOf(const std::string& shelfPath) { return shelfPath.substr(0, shelfPath.find('/')); }
  static int StockOnShelves(const State& s) {
    int n = 0;
    for (auto& v : Shelves(s)) n += v.count;
    return n;
  }
  // A rack whose shelves are all empty sends its customer away and closes the shop.
  static bool SomeRackEmpty(const State& s) {
    // Adds up per rack, so shelves of 0, 0 and 5 do not make a rack empty. A state that lists no
    // racks counts as having an empty one.
    std::map<std::string, int> perRack;
    for (auto& v : Shelves(s)) perRack[RackOf(v.path)] += v.count;
    for (auto& [rack, n] : perRack)
      if (n == 0) return true;
    return perRack.empty();
  }

  void PickUp(SceneObject& box) {
    Note("picks up a delivery box");
    GoTo(box);
    Key(engine::Key::F);
    Wait(0.5);
    if (!Holding(Now())) {
      // Out of reach or not in view: try once more from where it lies now.
      GoTo(box);
      Key(engine::Key::F);
      Wait(0.5);
      if (!Holding(Now())) {
        Note("could not pick the box up");
        // Counts turns that failed both tries, over the whole run. The fourth one ends it, so an
        // unreachable box cannot use up the rest of the game time.
        skipBoxes_++;
        if (skipBoxes_ > 3) throw Stopped{"a delivery box could not be picked up"};
      }
    }
  }

  // The shelf for the next item: one of the same kind that has room, else
  // an empty shelf on the rack with the least stock, so every rack sells.
  std::optional<std::string> ShelfFor(const State& s, const std::string& kind, int capacity) {
    // Shelves in full_ are passed over in both searches; they have already had their try with this
    // box.
    std::vector<ShelfView> shelves = Shelves(s);
    for (auto& v : shelves)
      if (v.item == kind && v.count < capacity && !full_.count(v.path)) return v.path;
    std::map<std::string, int> perRack;
    for (auto& v : shelves) perRack[RackOf(v.path)] += v.count;
    std::optional<std::string> best;
    int bestStock = 0;
    for (auto& v : shelves) {
      if (v.count != 0 || full_.count(v.path)) continue;
      // If one rack holds 12 items and another none, an empty shelf on the second wins. On a tie
      // the first shelf listed is kept.
      const int stock = perRack[RackOf(v.path)];
      if (!best || stock < bestStock) {
        best = v.path;
        bestStock = stock;
      }
    }
    return best;
  }

  // Call it only when Holding(s) is true: the held object and its count are read without a check.
  // One call fills one shelf, and the next turn goes on with what is left.
  void StockFromHeldBox(const State& s) {
    const std::string kind =
        s["shop"]["held"]["item"].is_string() ? s["shop"]["held"]["item"].get<std::string>() : "";
    int left = s["shop"]["held"]["count"].get<int>();
    // full_ belongs to the box in hand, so it is cleared whenever the box is thrown away; the next
    // box may try every shelf again.
    if (left == 0 || kind.empty()) {
      Note("throws the empty box away");
      Key(engine::Key::Q);
      Wait(1.1);
      full_.clear();
      return;
    }
    // Any kind with "Box" in its name is stocked up to 4 on a shelf, everything else up to 12.
    const bool isBox = kind.find("Box") != std::string::npos;
    auto target = ShelfFor(s, kind, isBox ? 4 : 12);
    if (!target) {
      // Nowhere to put it: the rest goes with the box.
      Note(fmt::format("finds no shelf for {} more {}", left, kind));
      Key(engine::Key::Q);
      Wait(1.1);
      full_.clear();
      return;
    }
    Note(fmt::format("stocks {} with {}", *target, kind));
    SceneObject* shelf = Scene().Find(*target);
    if (!shelf) return;
    GoTo(*shelf);
    // Off the middle: the price tag of the shelf above sits in the line to a lower shelf's centre.
    LookAt(Centre(*shelf) + shelf->transform().right() * 0.5f);
    const int before = CountOn(*target);
    int on = before;
    // The shelf counts an item as it takes it; the box lets go of it once it has flown.
    for (int i = 0; i < left; ++i) {
      Key(engine::Key::E);
      // The shelf's own count tells whether the press worked. The first press that does not raise
      // it ends the loop, so a full shelf costs one wasted key press and not one for each item
      // left.
      const int now = CountOn(*target);
      if (now == on) break;  // full, or another kind
      on = now;
    }
    Wait(0.6);  // the last item settles
    // Only a kind that reached the shelf needs a price; PriceKind takes it from this set on a
    // later turn with free hands.
    if (on > before) unpriced_.insert(kind);
    // Done even when the shelf took items. Otherwise ShelfFor could pick the same shelf again each
    // turn and the box would never be finished.
    full_.insert(*target);  // try another shelf for whatever is left
  }
  int CountOn(const std::string& shelf) {
    const State& s = Now();
    const State* c = StateAt(s, "shop.shelves." + shelf + ".count");
    return c && c->is_number() ? c->get<int>() : 0;
  }

  void PriceKind(std::string kind) {  // a copy: it leaves the set it came from
    // Removed before anything can fail, so a missing shelf, tag or panel costs one turn and is not
    // tried over and over. Stocking the kind again puts it back.
    unpriced_.erase(kind);
    State s = Now();
    std::optional<std::string> shelf;
    for (auto& v : Shelves(s))
      if (v.item == kind && v.count > 0) shelf = v.path;
    if (!shelf) return;
    SceneObject* tag = Scene().Find(*shelf + "/Price Tag");
    if (!tag) return;
    Note(fmt::format("prices {} on {}", kind, *shelf));
    GoTo(*Scene().Find(*shelf));
    LookAt(Centre(*tag));
    Key(engine::Key::F);
    if (!Shown("HUD/PricePanel")) {
      Note("the price panel did not open");
      return;
    }
    State open = Now();
    // The panel's sell value times kMarkup, rounded to whole cents: 2.00 becomes 2.20. If it is
    // not a number the slider is left alone and Done is clicked all the same.
    const State* cost = StateAt(open, "shop.pricePanel.sell");
    if (cost && cost->is_number())
      SetSlider("HUD/PricePanel/Window/Sell",
                static_cast<float>(std::round(cost->get<double>() * kMarkup * 100.0) / 100.0));
    Click("HUD/PricePanel/Window/Done");
    Wait(0.2);
  }

  // ---- ordering ----

  bool ShouldOrder(const State& s) {
    // One order at a time: while a delivery is pending, the shelves it will fill still look empty
    // and would be ordered for twice.
    if (OrderPending(s)) return false;
    const double cash = s["cash"].is_number() ? s["cash"].get<double>() : 0;
    // Less cash than the cheapest box costs cannot buy anything.
    if (cash < kPackBoxPrice[0]) return false;
    // Order while the shelves still sell, so the delivery lands before they empty.
    int emptyShelves = 0;
    for (auto& v : Shelves(s)) emptyShelves += v.count == 0;
    return emptyShelves >= 3 || SomeRackEmpty(s);
  }

  // Relies on ShouldOrder having passed with the same state, which is what makes sure the cash is
  // a number.
  void Order(const State& s) {
    const double cash = s["cash"].get<double>();
    int emptyShelves = 0;
    for (auto& v : Shelves(s)) emptyShelves += v.count == 0;
    // A box of packs fills one shelf. Dearer packs once the till can carry
    // them, keeping a fifth of the cash back.
    const int boxes = std::clamp(emptyShelves, 1, 8);
    std::array<int, 4> rows{};
    double total = 0;
    for (int i = 0; i < boxes; ++i) {
      int pick = 0;
      // With $300 and four empty shelves, box 1 is rare because cash is at least 250, and box 3
      // stays basic because it is under 700. That makes three basic and one rare, $132 in all.
      if (i % 4 == 1 && cash >= 250) pick = 1;
      if (i % 4 == 3 && cash >= 700) pick = 2;
      if (i == 5 && cash >= 2000) pick = 3;
      // The first box may use all the cash, later ones four fifths of it. With $25 the first $24
      // box is bought, but a second would bring the total to 48, over the limit of 20.
      const double budget = i == 0 ? cash : cash * 0.8;
      while (pick > 0 && total + kPackBoxPrice[pick] > budget) --pick;
      // Even the cheapest kind no longer fits, so the order ends with what it has.
      if (total + kPackBoxPrice[pick] > budget) break;
      rows[pick]++;
      total += kPackBoxPrice[pick];
    }
    if (total <= 0) return;
    Note(fmt::format("orders {} basic, {} rare, {} epic, {} legendary boxes for ${:.2f}", rows[0], rows[1],
                     rows[2], rows[3], total));
    if (!GoTo("Laptop")) return;
    Key(engine::Key::F);
    Wait(1.2);
    if (!Shown(std::string(kMenu))) {
      Note("the order menu did not open");
      Wait(1);
      return;
    }
    // One click on Plus adds one box, so a row is clicked as often as it has boxes.
    for (int r = 0; r < 4; ++r)
      for (int n = 0; n < rows[r]; ++n) Click(fmt::format("{}/Items/Row {}/Plus", kMenu, r));
    // Books earlier sales first, so that the fall in cash across the click below is the price of
    // the order.
    SyncRevenue();
    const double before = lastCash_;
    Click(std::string(kMenu) + "/Bottom Bar/Place Order");
    const double after = Cash();
    // Moves the baseline past the payment, so sales that follow are measured from the lower sum.
    lastCash_ = after;
    Wait(1.2);
    // The fall in cash is the proof that the order went through: from 500 to 368 books 132 as
    // spent. No fall means it was refused.
    if (after < before - 1e-4) {
      report_.spent += before - after;
      report_.ordersPlaced++;
    } else {
      Note(fmt::format("the order was refused: {}", TextAt(std::string(kMenu) + "/Bottom Bar/Status")));
      // Empties the order and closes the menu, so the next turn starts from the floor and a later
      // order does not add to this one.
      if (Shown(std::string(kMenu) + "/Bottom Bar/Clear")) Click(std::string(kMenu) + "/Bottom Bar/Clear");
      Click(std::string(kMenu) + "/Title Bar/Close");
      Wait(1.2);
    }
  }

  // ---- packs and cards ----

  bool TakePackToOpen(const State& s) {
    // Now and then, a pack of its own stock, for cards to lay out.
    const State* collection = StateAt(s, "collection.inHand");
    // Three cards in hand are enough to lay out, so no stock is used up for more.
    if (collection && collection->is_number() && collection->get<int>() >= 3) return false;
    if (frames() < nextPackFrame_) return false;
    // At most one try in 120 game seconds. The timer moves on even when no shelf below has a pack
    // to spare.
    nextPackFrame_ = frames() + static_cast<long long>(120 / Driver::kFrameTime);
    for (auto& v : Shelves(s)) {
      // Takes from a shelf with at least 4 packs, so this cannot empty a rack and turn customers
      // away.
      if (v.item != "BasicPack" || v.count < 4) continue;
      Note(fmt::format("takes a pack from {}", v.path));
      SceneObject* shelf = Scene().Find(v.path);
      if (!shelf) return false;
      GoTo(*shelf);
      LookAt(Centre(*shelf) + shelf->transform().right() * 0.5f);
      Key(engine::Key::R);
      Wait(0.6);
      // True only if a pack is really in hand. Otherwise TurnOnce goes on to the counter instead
      // of waiting here.
      return HolderPacks(Now()) > 0;
    }
    return false;
  }

  void OpenPacks() {
    const int packs = HolderPacks(Now());
    Note(fmt::format("opens {} pack{}", packs, packs == 1 ? "" : "s"));
    Key(engine::Key::Z);
    // Each card goes at a tap once it has been up a second.
    const glm::vec2 middle(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    // Bounded, so a pack that never finishes opening cannot hold the bot forever: 400 rounds of
    // 0.6 s are four game minutes, plus the taps.
    for (int i = 0; i < 400; ++i) {
      Wait(0.6);
      const State& s = Now();
      const State* gameplay = StateAt(s, "hud.gameplay");
      // Both are needed: the last pack can be gone from the holder while its cards are still on
      // screen and the gameplay view is not back yet.
      if (HolderPacks(s) == 0 && gameplay && gameplay->is_boolean() && gameplay->get<bool>()) break;
      d_->Tap(middle);
    }
    report_.packsOpened += packs;
  }

  bool LayCard(const State& s) {
    const State* collection = StateAt(s, "collection.inHand");
    if (!collection || !collection->is_number() || collection->get<int>() == 0) return false;
    for (SceneObject* slot : Scene().FindObjectsWithTag("TableSlot")) {
      if (!slot->activeInHierarchy() || !OwnShape(*slot)) continue;  // a taken slot cannot be aimed at
      Note(fmt::format("lays a card on {}", slot->name));
      GoTo(*slot);
      Key(engine::Key::P);
      Wait(0.3);
      // The collection did not open, so nothing was laid; false lets the turn go on to another
      // job.
      if (!Shown("HUD/Card Collection")) return false;
      // The first tile's pick button.
      if (SceneObject* pick = FirstButton("HUD/Card Collection", "Pick")) {
        // Counted only when the button accepts the press. The frame after it lets the collection
        // react before it is looked at again.
        if (pick->GetComponent<engine::ui::Button>()->Press()) report_.cardsLaid++;
        Frames(1);
      }
      // If the collection is still up it is closed, because the next turn expects the floor.
      if (Shown("HUD/Card Collection")) FirstButtonPress("HUD/Card Collection", "Close");
      Wait(0.3);
      return true;
    }
    return false;
  }
  static bool OwnShape(SceneObject& o) {
    // One enabled shape that is not a trigger is enough; a slot with triggers alone counts as
    // taken.
    for (engine::Shape* s : o.GetComponents<engine::Shape>())
      if (!s->isTrigger && s->isActiveAndEnabled()) return true;
    return false;
  }
  SceneObject* FirstButton(const std::string& under, const std::string& name) {
    SceneObject* root = Shown(under);
    if (!root) return nullptr;
    // The first match in child order that is active and can be pressed. A hidden or missing root
    // gives null.
    for (auto* b : root->GetComponentsInChildren<engine::ui::Button>())
      if (b->object().name == name && b->object().activeInHierarchy() && b->interactable) return &b->object();
    return nullptr;
  }
  void FirstButtonPress(const std::string& under, const std::string& name) {
    if (SceneObject* b = FirstButton(under, name)) b->GetComponent<engine::ui::Button>()->Press();
    Frames(1);
  }

  // ---- the counter ----

  bool Seated() {
    // Any one of the three is enough: with the keypad or register open the bot counts as seated
    // even if the exit button is not shown.
    return Shown("HUD/Gameplay/Exit") != nullptr || Shown("HUD/Keypad") || Shown("HUD/Register");
  }
  bool SaleUnderWay() {
    return !ItemsOnCounter().empty() || PaymentItem() || Shown("HUD/Keypad") || Shown("HUD/Register");
  }
  // Customers in the queue come first, unless the shop has closed or a rack
  // ran dry (its next customer would close it).
  bool NeedsFloorWork() {
    const State& s = Now();
    // An empty rack is urgent only if something can be done about it. With no box, no pending
    // order and too little cash, the bot stays and serves the queue instead of getting up for
    // nothing.
    const bool urgent = !ShopOpen(s) || (SomeRackEmpty(s) && CanRestock(s));
    if (QueueLength(s) > 0 && !urgent) return false;
    return urgent || Scene().Find("Delivery Box") || ShouldOrder(s);
  }
  bool CanRestock(const State& s) {
    return Scene().Find("Delivery Box") || OrderPending(s) || ShouldOrder(s);
  }
  static int QueueLength(const State& s) {
    const State* q = StateAt(s, "shop.queue");
    return q && q->is_number() ? q->get<int>() : 0;
  }

  void StandAt(glm::vec3 feet, glm::vec3 target) {
    if (auto player = FirstPersonPlacement::Find(Scene())) player->StandAt(*d_, feet, target, 0.3f);
  }

  void SitDown() {
    // The offsets below are in the counter's own space, so the spot and the aim follow the counter
    // if it is moved or turned.
    SceneObject* counter = Scene().Find("Counter");
    if (!counter) {
      // Lets game time pass, so a scene without a counter does not make turns that take no time.
      Wait(1);
      return;
    }
    // Beside the queue, which lines up from the till end of the counter.
    StandAt(counter->transform().TransformPoint({-1.3f, 0, 1.3f}),
            counter->transform().TransformPoint({0, 0.97f, 1.0f}));
    Key(engine::Key::F);
    Wait(0.3);
    if (Seated()) {
      Note("sits down at the counter");
    } else {
      Note("could not sit down at the counter");
      Wait(1);
    }
  }

  std::vector<SceneObject*> ItemsOnCounter() {
    std::vector<SceneObject*> out;
    SceneObject* counter = Scene().Find("Counter");
    if (!counter) return out;
    for (engine::Transform* child : counter->transform().children()) {
      SceneObject& place = child->object();
      // Goods lie under children whose names start with "Item Place". An item that is inactive or
      // has no solid shape is left out, since a tap could not hit it.
      if (place.name.rfind("Item Place", 0) != 0) continue;
      for (engine::Transform* item : place.transform().children())
        if (item->object().activeInHierarchy() && !SolidShapes(item->object()).empty())
          out.push_back(&item->object());
    }
    return out;
  }
  SceneObject* PaymentItem() {
    for (const char* name : {"Card Payment", "Cash Payment"}) {
      SceneObject* o = Scene().Find(name);
      if (o && o->activeInHierarchy()) return o;
    }
    return nullptr;
  }

  void ServeOnce() {
    // An open keypad or register comes first, as the sale waits on it. After that goods are tapped
    // before any payment is taken.
    if (Shown("HUD/Keypad")) {
      PayByCard();
      return;
    }
    if (Shown("HUD/Register")) {
      GiveChange();
      return;
    }
    std::vector<SceneObject*> items = ItemsOnCounter();
    if (!items.empty()) {
      // Each item in the list gets one tap. One that was missed is found again by ItemsOnCounter
      // on the next turn.
      for (SceneObject* item : items) Tap(*item);
      Wait(0.6);
      return;
    }
    if (SceneObject* pay = PaymentItem()) {
      if (!Tap(*pay)) Note("cannot see the payment it is offered");
      Wait(0.3);
      return;
    }
    // At most one such note per game minute, although an idle turn comes about every second.
    if (frames() >= nextIdleNote_) {
      nextIdleNote_ = frames() + static_cast<long long>(60 / Driver::kFrameTime);
      State s = Now();
      Note(fmt::format("waits at the counter: {} in the queue, shop {}, {} items on the shelves",
                       QueueLength(s), ShopOpen(s) ? "open" : "closed", StockOnShelves(s)));
      if (QueueLength(s) > 0)
        for (SceneObject* npc : Scene().FindObjectsWithTag("NPC")) {
          // The positions show where each customer stands, which helps to explain a queue that
          // does not move.
          glm::vec3 p = npc->transform().position();
          Note(fmt::format("  {} at {:.2f} {:.2f} {:.2f}", npc->name, p.x, p.y, p.z));
        }
    }
    // A customer takes a few seconds from the queue to the counter.
    Wait(1.0);
  }

  void PayByCard() {
    const std::string bill = TextAt("HUD/Keypad/Bill");
    Note(fmt::format("takes a card payment of {}", bill));
    // Clears what an earlier refused try may have typed, so the bill is not added to old digits.
    Click("HUD/Keypad/Clear");
    // Only digits and the dot have keys: "$12.50" is typed as 1, 2, ., 5, 0.
    for (char c : bill)
      if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') Click(fmt::format("HUD/Keypad/Key {}", c));
    Click("HUD/Keypad/Deduct");
    Wait(0.3);
    // A keypad that is still up means the bill was refused, and the next turn tries again. The
    // fourth refusal in a row ends the run; a success sets the count back.
    if (Shown("HUD/Keypad")) {
      if (++payTries_ > 3) throw Stopped{fmt::format("the keypad refused the bill \"{}\"", bill)};
    } else {
      payTries_ = 0;
    }
  }

  void GiveChange() {
    const std::string changeText = TextAt("HUD/Register/Changes");
    auto change = Money(changeText);
    // Without an amount there is nothing to count out, so the run ends with the text the register
    // showed.
    if (!change) throw Stopped{fmt::format("the register shows no change to give (\"{}\")", changeText)};
    Note(fmt::format("gives {} in change", changeText));
    // Takes back what a refused try had laid out, so each try counts from zero.
    Click("HUD/Register/Reset");
    // Rounded, not cut off: 0.29 * 100 is slightly below 29 in floating point and would lose a
    // cent.
    long long cents = std::llround(*change * 100.0);
    // Values in cents with the ending of the matching button's name. They must stay in falling
    // order, and the last must be 1 so that any amount can be paid out in full.
    static const std::array<std::pair<int, const char*>, 10> pieces = {{{5000, "50"},
                                                                        {2000, "20"},
                                                                        {1000, "10"},
                                                                        {500, "5"},
                                                                        {100, "1"},
                                                                        {50, "0.5"},
                                                                        {20, "0.2"},
                                                                        {10, "0.1"},
                                                                        {5, "0.05"},
                                                                        {1, "0.01"}}};
    // Largest piece first. For $3.75 that is 1 three times, then 0.5, 0.2 and 0.05. No change due
    // means no pieces, and Pay is clicked at once.
    for (auto& [value, name] : pieces)
      while (cents >= value) {
        Click(fmt::format("HUD/Register/Give {}", name));
        cents -= value;
      }
    Click("HUD/Register/Pay");
    Wait(0.3);
    if (Shown("HUD/Register")) {
      if (++payTries_ > 3)
        throw Stopped{fmt::format("the register refused the change for \"{}\"", changeText)};
    } else {
      payTries_ = 0;
    }
  }

  // Borrowed from the caller and set by Begin and Turn; the helpers above use it without a check.
  Driver* d_ = nullptr;
  BotReport report_;
  bool continuing_ = false;
  // Cash at the last look. SyncRevenue books a rise above it as income, and Order resets it after
  // paying.
  double lastCash_ = 0;
  // Kinds put on a shelf since they were last priced.
  std::set<std::string> unpriced_;
  std::set<std::string> full_;  // shelves that took nothing from the box in hand
  int skipBoxes_ = 0;
  // Refusals in a row, shared by the keypad and the register, since one sale uses one of them at a
  // time.
  int payTries_ = 0;
  // These are frame numbers, not seconds, to compare with frames().
  long long nextPackFrame_ = 0;
  long long nextIdleNote_ = 0;
  long long lastCashFrame_ = 0;
};

}  // namespace

BotReport PlayShop(const BotOptions& options, std::ostream& out, bool verbose) {
  ShopStrategy strategy(options.continuing);
  BotRun run = RunBot(strategy, options, out, verbose);
  BotReport report = strategy.report();
  // Replaces only the BotRun part of the report with what RunBot returned; the shop's own figures
  // from the strategy stay. It must come after the copy above, which would overwrite it.
  static_cast<BotRun&>(report) = std::move(run);
  return report;
}

nlohmann::ordered_json ReportToJson(const BotReport& r) {
  // Rounds to cents. Adding 0.0 turns a negative zero into a plain one: -0.001 rounds to -0.0 and
  // would be written with its sign.
  auto round2 = [](double v) { return std::round(v * 100.0) / 100.0 + 0.0; };
  nlohmann::ordered_json j;
  j["minutes"] = round2(r.minutes);
  j["served"] = r.served;
  j["revenue"] = round2(r.revenue);
  j["spent"] = round2(r.spent);
  j["cashStart"] = round2(r.cashStart);
  j["cashEnd"] = round2(r.cashEnd);
  j["packsOpened"] = r.packsOpened;
  j["cardsLaid"] = r.cardsLaid;
  j["ordersPlaced"] = r.ordersPlaced;
  j["found"] = r.found;
  AddRunFields(r, j);
  // Present only when a stall was recorded, so a normal report does not carry an empty field.
  if (!r.stalledCustomers.is_null()) j["stalledCustomers"] = r.stalledCustomers;
  return j;
}

BotResult AutoplayShop(const BotOptions& options, std::ostream& out, bool verbose) {
  // One run feeds both the summary line and the JSON, so their figures come from the same report;
  // the line shows fewer decimals for some of them.
  const BotReport r = PlayShop(options, out, verbose);
  return {
      fmt::format("autoplay shop: {:.1f} game minutes, {} served, revenue ${:.2f}, cash ${:.2f} -> ${:.2f}, "
                  "{} packs opened, {} errors, {} ads not ready, {} warnings, {:.1f} s wall time ({:.0f}x)",
                  r.minutes, r.served, r.revenue, r.cashStart, r.cashEnd, r.packsOpened, r.errors,
                  r.adsNotReady, r.warnings, r.wallSeconds, r.ratio),
      ReportToJson(r), r};
}

}  // namespace app::scenario
