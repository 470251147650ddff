#pragma once
// The shop's state and rules, one per shop scene: the trade (cash through
// the ledger, the order in transit, the sale at the counter, its payment and
// change, the customers served). Plain C++; components reach it with
// ShopModel::Of(scene), call it to act and read it to show; the scene builder
// wires presentation to its events.
//
//   ShopModel& shop = ShopModel::Of(scene());
//   if (shop.PlaceOrder(boxes, unitCosts)) StartCountdown();
//   shop.customerServed.Listen(hud, [&](const CustomerServed& e) { ... });
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/shared/Money.h"
#include "game/shop/model/Floor.h"
#include "game/shop/model/ShopEvents.h"

namespace engine {
class Scene;
}

namespace game {

class ShopModel {
 public:
  // The scene's model. A scene built without one (a bare test counter) gets
  // one made on first use, so every component of a scene shares the same.
  static ShopModel& Of(engine::Scene& scene);

  // ---- Cash: read from and written through the ledger only ----
  static Money Cash();

  // ---- Ordering ----
  static constexpr int kOrderRows = 8;
  static constexpr float kDeliverySeconds = 30.0f;
  // A delivery box holds a dozen items and is priced at a dozen.
  static constexpr int kItemsPerBox = 12;
  using OrderBoxes = std::array<int, kOrderRows>;   // boxes per menu row
  using UnitCosts = std::array<Money, kOrderRows>;  // an item's cost per menu row

  struct Order {
    OrderBoxes boxes{};
    float secondsLeft = 0;
    bool skipped = false;
  };

  static Money BoxPrice(Money unitCost) { return unitCost * kItemsPerBox; }
  static Money OrderCost(const OrderBoxes& boxes, const UnitCosts& unitCosts);
  // An order can be paid when it costs something and no more than the cash.
  static bool CanAfford(Money cost);
  // Pays for the boxes and sends them on their way; refused (OrderRefused)
  // when the cash does not cover them.
  bool PlaceOrder(const OrderBoxes& boxes, const UnitCosts& unitCosts);
  // An order paid for in an earlier run, with the seconds it still has to go.
  void ResumeOrder(const OrderBoxes& boxes, float secondsLeft);
  // The countdown of the order in transit runs on.
  void AdvanceDelivery(float seconds);
  // Its time is up, or it was skipped.
  bool DeliveryDue() const;
  // The skip-timer reward: the order in transit arrives at once. False (and
  // nothing kept) when no order is on its way.
  bool SkipDelivery();
  // The order arrives (OrderDelivered); its boxes, to be put down.
  OrderBoxes Deliver();
  const std::optional<Order>& orderInTransit() const { return order_; }

  // ---- Prices ----
  // A kind sells between its cost and the last whole cent at or below 1.3
  // times the cost.
  static Money TopPrice(Money cost);
  static Money ClampPrice(Money wanted, Money cost);
  // Every item of the kind sells at this from now on (PriceSet).
  void SetPrice(ItemType kind, Money price);
  // The price last set for a kind in this shop; null until then.
  const Money* PriceOf(ItemType kind) const;

  // ---- The sale at the counter ----
  // Whether the next customer pays cash (or by card), from a draw in [0, 1)
  // asked for only when the choice is free: at random, but never the same
  // way more than three times running.
  bool DrawPaysCash(const std::function<float()>& draw);
  bool lastPaidCash() const { return lastPaidCash_; }
  int sameInARow() const { return sameInARow_; }
  void SetDrawHistory(bool lastPaidCash, int sameInARow) {
    lastPaidCash_ = lastPaidCash;
    sameInARow_ = sameInARow;
  }

  void BagItem(int bagged);
  // The last item is in the bag: the bill is the sale, credited at once.
  void BillSale(Money bill, int stockItems, int cardsSold);
  // What a customer paying cash hands over: the bill and some more.
  static Money CashHandedOver(Money bill, int extraDollars, int extraCents);
  static Money ChangeDue(Money received, Money bill) { return received - bill; }
  void ReachPayment(bool byCash);
  void OfferPayment(bool byCash, Money bill, Money received);
  void ShowPaymentScreen(bool byCash, bool shown);

  // A piece of change laid out (ChangeGiven); `given` is all laid out now.
  void GiveChange(Money piece, Money given, Money due);
  // The register's Pay: taken only when the change laid out is the change due.
  bool AcceptCash(Money received, Money bill, Money given);
  // The keypad's entry: a key pressed or the entry cleared.
  void KeyEntry(bool cleared);
  // The keypad's Deduct: what is not an amount does nothing; an amount is
  // taken only when it names the bill's very cents.
  enum class CardResult { NotAnAmount, Wrong, Taken };
  CardResult AcceptCard(std::string_view entry, Money bill);
  // The payment was taken: the customer is served and leaves.
  void CompleteSale(bool byCash, Money bill);
  // Customers served since the shop scene was opened.
  int servedHere() const { return servedHere_; }

  // ---- Customers' purchases ----
  void FindNothingToBuy(bool atRack);
  void CloseForEmptyRack(const std::string& rack);
  // A companion's game of cards at a display table began (GamePlayedAtTable).
  void PlayAtTable();

  // ---- The laptop and the door ----
  void LaptopUp();
  void ShowLaptop(bool shown, bool orderOnItsWay);
  void ChangeCart(bool cleared);
  void AskToSkipDelivery();
  void SetShopOpen(bool open, bool byToggle);
  void SeatAtCounter(bool seated);
  void ShowCounterControls(bool seated, bool holdingBox);

  // ---- The floor: the shelves' stock, the boxes, the card holder, the display tables ----
  Floor floor;

  engine::Signal<const OrderPlaced&> orderPlaced;
  engine::Signal<const OrderRefused&> orderRefused;
  engine::Signal<const OrderDelivered&> orderDelivered;
  engine::Signal<const DeliverySkipAsked&> deliverySkipAsked;
  engine::Signal<const LaptopReady&> laptopReady;
  engine::Signal<const LaptopShown&> laptopShown;
  engine::Signal<const CartChanged&> cartChanged;
  engine::Signal<const PriceSet&> priceSet;
  engine::Signal<const ShopOpened&> shopOpened;
  engine::Signal<const NothingToBuy&> nothingToBuy;
  engine::Signal<const ShopClosedEmpty&> shopClosedEmpty;
  engine::Signal<const GamePlayedAtTable&> gamePlayedAtTable;
  engine::Signal<const CounterSeated&> counterSeated;
  engine::Signal<const CounterControls&> counterControls;
  engine::Signal<const ItemBagged&> itemBagged;
  engine::Signal<const SaleBilled&> saleBilled;
  engine::Signal<const PaymentReached&> paymentReached;
  engine::Signal<const PaymentOffered&> paymentOffered;
  engine::Signal<const PaymentScreen&> paymentScreen;
  engine::Signal<const PaymentKeyed&> paymentKeyed;
  engine::Signal<const ChangeGiven&> changeGiven;
  engine::Signal<const PaymentRefused&> paymentRefused;
  engine::Signal<const PaymentTaken&> paymentTaken;
  engine::Signal<const CustomerServed&> customerServed;

 private:
  std::optional<Order> order_;
  std::array<std::optional<Money>, 16> prices_{};
  bool lastPaidCash_ = false;
  int sameInARow_ = 0;
  int servedHere_ = 0;
};

// Owns the scene's model; the shop builder puts it on the first object.
class ShopModelHost : public engine::Component {
 public:
  ShopModel model;
};

}  // namespace game
