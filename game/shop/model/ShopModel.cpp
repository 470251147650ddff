/*
 * Applies the shop's trading rules and raises events that tell listeners what happened. An order
 * goes from PlaceOrder or ResumeOrder through AdvanceDelivery until DeliveryDue, then Deliver
 * empties order_; SkipDelivery only cuts the wait. A sale runs from BillSale, which moves the
 * money, to AcceptCash or AcceptCard, which only check the payment, and then to CompleteSale,
 * which counts the customer. Where a method changes state and raises an event, the state changes
 * first, so listeners read the new values.
 */
#include "game/shop/model/ShopModel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/shell/CashLedger.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/GameConstants.h"
#include "game/shop/ShopWorld.h"

namespace game {

ShopModel& ShopModel::Of(engine::Scene& scene) {
  if (ShopModelHost* host = scene.FindObjectOfType<ShopModelHost>(true)) return host->model;
  return scene.CreateObject("Shop Model").AddComponent<ShopModelHost>().model;
}

Money ShopModel::Cash() {
  return CashLedger::Balance();
}

// ---- Ordering ----

Money ShopModel::OrderCost(const OrderBoxes& boxes, const UnitCosts& unitCosts) {
  Money total;
  // A box costs twelve units: 2 boxes at a unit cost of $1.50 add 1.50 x 12 x 2 = $36. Rows of
  // zero or fewer boxes add nothing.
  for (int row = 0; row < kOrderRows; ++row)
    if (boxes[row] > 0) total += BoxPrice(unitCosts[row]) * boxes[row];
  return total;
}

bool ShopModel::CanAfford(Money cost) {
  // A zero cost fails too, so PlaceOrder refuses an empty cart just as it does one that is too
  // dear.
  return cost > Money() && cost <= Cash();
}

bool ShopModel::PlaceOrder(const OrderBoxes& boxes, const UnitCosts& unitCosts) {
  const Money cost = OrderCost(boxes, unitCosts);
  if (!CanAfford(cost)) {
    orderRefused.Raise(OrderRefused{cost, Cash()});
    return false;
  }
  int count = 0;
  for (int n : boxes) count += n > 0 ? n : 0;
  ShopTally& tally = ShopTally::Current();
  tally.boxesBought += count;
  tally.spentCents += ToCents(cost);
  CashLedger::Take(cost, CashReason::Order);
  order_ = Order{boxes, kDeliverySeconds, false};
  orderPlaced.Raise(OrderPlaced{cost, count, kDeliverySeconds});
  return true;
}

void ShopModel::ResumeOrder(const OrderBoxes& boxes, float secondsLeft) {
  order_ = Order{boxes, secondsLeft, false};
}

void ShopModel::AdvanceDelivery(float seconds) {
  if (order_) order_->secondsLeft -= seconds;
}

bool ShopModel::DeliveryDue() const {
  return order_ && (order_->secondsLeft <= 0 || order_->skipped);
}

bool ShopModel::SkipDelivery() {
  // A reward that arrives after the countdown ran out must not carry over
  // and deliver the next order at once.
  if (!order_) {
    engine::Log::Info("No delivery is on its way; the skip is not kept.");
    return false;
  }
  order_->skipped = true;
  return true;
}

ShopModel::OrderBoxes ShopModel::Deliver() {
  const Order arrived = order_.value_or(Order{});
  // Emptied before the event, so listeners find no order in transit. If there was none to begin
  // with, a default order stands in and the event reports 0 boxes.
  order_.reset();
  int count = 0;
  for (int n : arrived.boxes) count += n > 0 ? n : 0;
  orderDelivered.Raise(OrderDelivered{count, arrived.skipped});
  return arrived.boxes;
}

// ---- Prices ----

Money ShopModel::TopPrice(Money cost) {
  // Integer division drops the part cent: 99 cents give 1287 / 10 = 128. The max keeps the top
  // from falling below the cost, which std::clamp in ClampPrice requires.
  return std::max(cost, Money::Cents(cost.cents() * 13 / 10));
}

Money ShopModel::ClampPrice(Money wanted, Money cost) {
  return std::clamp(wanted, cost, TopPrice(cost));
}

void ShopModel::SetPrice(ItemType kind, Money price) {
  const auto index = static_cast<size_t>(kind);
  // A kind outside the 16 slots is dropped without an event; a negative one turns into a huge
  // index and fails the same test.
  if (index >= prices_.size()) return;
  prices_[index] = price;
  priceSet.Raise(PriceSet{kind, price});
}

// The pointer leads into prices_, so a later SetPrice for the kind changes what it shows; copy the
// value to keep it.
const Money* ShopModel::PriceOf(ItemType kind) const {
  const auto index = static_cast<size_t>(kind);
  if (index >= prices_.size() || !prices_[index]) return nullptr;
  return &*prices_[index];
}

// ---- The sale ----

bool ShopModel::DrawPaysCash(const std::function<float()>& draw) {
  // sameInARow_ counts repeats, not payments: three cash draws after a card leave it at 0, 1, 2,
  // and the next customer is switched to card without a draw. The switch starts a new run at 0.
  if (sameInARow_ > 1) {
    lastPaidCash_ = !lastPaidCash_;
    sameInARow_ = 0;
    return lastPaidCash_;
  }
  const bool cash = draw() > 0.5f;
  sameInARow_ = cash == lastPaidCash_ ? sameInARow_ + 1 : 0;
  lastPaidCash_ = cash;
  return cash;
}

void ShopModel::BagItem(int bagged) {
  itemBagged.Raise(ItemBagged{bagged});
}

void ShopModel::BillSale(Money bill, int stockItems, int cardsSold) {
  ShopTally& tally = ShopTally::Current();
  tally.itemsSold += stockItems;
  tally.cardsSold += cardsSold;
  tally.revenueCents += ToCents(bill);
  // The money comes in here, before the customer pays, so the payment steps that follow must not
  // add the bill again.
  CashLedger::Add(bill, CashReason::Sale);
  saleBilled.Raise(SaleBilled{bill, stockItems, cardsSold});
}

Money ShopModel::CashHandedOver(Money bill, int extraDollars, int extraCents) {
  return bill + Money::WholeDollars(extraDollars) + Money::Cents(extraCents);
}

void ShopModel::ReachPayment(bool byCash) {
  paymentReached.Raise(PaymentReached{byCash});
}

void ShopModel::OfferPayment(bool byCash, Money bill, Money received) {
  paymentOffered.Raise(PaymentOffered{byCash, bill, received});
}

void ShopModel::ShowPaymentScreen(bool byCash, bool shown) {
  paymentScreen.Raise(PaymentScreen{byCash, shown});
}

void ShopModel::GiveChange(Money piece, Money given, Money due) {
  changeGiven.Raise(ChangeGiven{piece, given, due});
}

bool ShopModel::AcceptCash(Money received, Money bill, Money given) {
  const Money due = ChangeDue(received, bill);
  // Too much change is refused as well as too little: $20.00 for a $12.35 bill needs exactly
  // $7.65.
  if (given != due) {
    paymentRefused.Raise(PaymentRefused{true, due});
    return false;
  }
  paymentTaken.Raise(PaymentTaken{true, bill});
  return true;
}

void ShopModel::KeyEntry(bool cleared) {
  paymentKeyed.Raise(PaymentKeyed{cleared});
}

ShopModel::CardResult ShopModel::AcceptCard(std::string_view entry, Money bill) {
  // An entry that does not parse raises no event; only a wrong amount counts as a refusal.
  if (!ParseAmount(entry)) return CardResult::NotAnAmount;
  if (ParseExactAmount(entry) != bill) {
    paymentRefused.Raise(PaymentRefused{false, bill});
    return CardResult::Wrong;
  }
  paymentTaken.Raise(PaymentTaken{false, bill});
  return CardResult::Taken;
}

void ShopModel::CompleteSale(bool byCash, Money bill) {
  ++servedHere_;
  GameConstants::totalCustomerServed = GameConstants::totalCustomerServed + 1;
  PlayerPrefManager::SetServedCustomer(static_cast<float>(GameConstants::totalCustomerServed.get()));
  customerServed.Raise(CustomerServed{byCash, bill, GameConstants::totalCustomerServed.get(), servedHere_});
}

// ---- Customers' purchases ----

void ShopModel::FindNothingToBuy(bool atRack) {
  nothingToBuy.Raise(NothingToBuy{atRack});
}

void ShopModel::CloseForEmptyRack(const std::string& rack) {
  shopClosedEmpty.Raise(ShopClosedEmpty{rack});
}

void ShopModel::PlayAtTable() {
  gamePlayedAtTable.Raise(GamePlayedAtTable{});
}

// ---- The laptop and the door ----

void ShopModel::LaptopUp() {
  laptopReady.Raise(LaptopReady{});
}

void ShopModel::ShowLaptop(bool shown, bool orderOnItsWay) {
  laptopShown.Raise(LaptopShown{shown, orderOnItsWay});
}

void ShopModel::ChangeCart(bool cleared) {
  cartChanged.Raise(CartChanged{cleared});
}

void ShopModel::AskToSkipDelivery() {
  deliverySkipAsked.Raise(DeliverySkipAsked{});
}

void ShopModel::SetShopOpen(bool open, bool byToggle) {
  shopOpened.Raise(ShopOpened{open, byToggle});
}

void ShopModel::SeatAtCounter(bool seated) {
  counterSeated.Raise(CounterSeated{seated});
}

void ShopModel::ShowCounterControls(bool seated, bool holdingBox) {
  counterControls.Raise(CounterControls{seated, holdingBox});
}

}  // namespace game
