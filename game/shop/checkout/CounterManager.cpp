/*
 * Runs the counter from the queue to the paid sale. Customers wait in customerQueue, the one being
 * served is currentCustomer, and its items are listed in npcBills until tapping moves them into
 * collectedItems. When IsBaggingDone agrees, the sale is billed and awaitingPayment_ is raised;
 * ProcessPayment then opens the register or the keypad, and both end in HandleSuccessfulPayment,
 * which empties the bag and moves the queue up. The player may stand up in between, so putAway_
 * remembers the open screen for the next sitting.
 */
#include "game/shop/checkout/CounterManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/checkout/Calculator.h"
#include "game/shop/checkout/CashSystem.h"
#include "game/shop/checkout/ItemForCounter.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/model/ShopModel.h"
#include "game/shop/tables/TableCard.h"

namespace game {

namespace {

// The card a table item stands for, or null for stock.
TableCard* CardOf(const Item& item) {
  if (!item.isTradingCard) return nullptr;
  // The TableCard may sit on the item's own object or on one above it; the nearest is taken.
  for (const engine::Transform* t = &item.transform(); t; t = t->parent())
    if (auto* card = t->object().GetComponent<TableCard>()) return card;
  return nullptr;
}

}  // namespace

namespace {

// References to destroyed items stay in the list but read as false, so a list that is not empty
// may still hold nothing.
bool HasLiveItem(const std::vector<engine::Ref<Item>>& items) {
  return std::any_of(items.begin(), items.end(),
                     [](const engine::Ref<Item>& i) { return static_cast<bool>(i); });
}

// Compares by identity, so two items of the same kind are different entries.
bool Contains(const std::vector<engine::Ref<Item>>& items, const Item& item) {
  return std::any_of(items.begin(), items.end(),
                     [&](const engine::Ref<Item>& i) { return i.get() == &item; });
}

void SetItemOutline(Item& item, bool on) {
  if (item.counterItem) item.counterItem->SetOutline(on);
}

}  // namespace

void CounterManager::OnCreate() {
  // A new shop starts with the player on its feet, whatever the last one left.
  isPlayerOnCounter = false;
  if (!boxCollider) boxCollider = GetComponent<engine::BoxShape>();
  GetCalculator();
}

void CounterManager::OnLateUpdate() {
  // Late, so that the pause menu sees the player still seated and leaves this
  // key to standing up.
  if (isPlayerOnCounter && engine::TouchControls::GetKeyDown(engine::Key::Escape)) ExitCounter();
}

PlayerInteraction* CounterManager::Player() {
  if (!playerInteraction) playerInteraction = scene().FindObjectOfType<PlayerInteraction>(true);
  return playerInteraction.get();
}

ShopModel& CounterManager::Model() const {
  return ShopModel::Of(scene());
}

// ---- Sitting and standing ----

void CounterManager::Interact() {
  if (isPlayerOnCounter) return;
  if (PlayerInteraction* player = Player()) PlayerSitOnCounter(player->transform());
  SetControlForCounter(true);
}

// The order matters: HighlightItemsOnCounter does nothing until SetControlForCounter has marked
// the player seated, and SetPlayerForCounter switches off every outline, so the items are lit
// after both. The payment screen comes back last, once the player is in place.
void CounterManager::PlayerSitOnCounter(engine::Transform& player) {
  Model().SeatAtCounter(true);
  if (boxCollider) boxCollider->SetEnabled(false);
  SetControlForCounter(true);
  SetPlayerForCounter(true);
  HighlightItemsOnCounter();
  for (auto& item : itemOnCounter)
    if (item) SetItemOutline(*item, true);
  if (sitPosition) {
    player.SetPosition(sitPosition->position());
    player.SetRotation(sitPosition->rotation());
  }
  BringPaymentScreenBack();
}

void CounterManager::SetControlForCounter(bool active) {
  isPlayerOnCounter = active;
  PlayerInteraction* player = Player();
  Model().ShowCounterControls(active, player && player->pickedObject);
}

// Swaps the walking player for the seated figure, or back. Outlines found in the scene are cleared
// both ways, so no highlight from the previous mode lingers.
void CounterManager::SetPlayerForCounter(bool active) {
  if (counterPlayer) counterPlayer->SetActive(active);
  for (engine::Outline* outline : scene().FindObjectsOfType<engine::Outline>(true)) outline->SetOn(false);
  if (PlayerInteraction* player = Player()) player->object().SetActive(!active);
}

void CounterManager::ExitCounter() {
  Model().SeatAtCounter(false);
  if (Player()) {
    SetPlayerForCounter(false);
    SetControlForCounter(false);
  }
  if (pickitemArrow) pickitemArrow->SetActive(false);
  if (boxCollider) boxCollider->SetEnabled(true);
  PutPaymentScreenAway();
}

void CounterManager::PutPaymentScreenAway() {
  // Left up, the screen would hide the HUD and hold the player's walk with
  // nobody seated to finish the payment.
  CashSystem* cash = GetCashSystem();
  Calculator* keypad = GetCalculator();
  const bool registerUp = cash && cash->object().activeSelf();
  const bool keypadUp = keypad && keypad->object().activeSelf();
  if (!registerUp && !keypadUp) return;
  // Should both screens be up, both are closed below but only the register is remembered.
  putAway_ = registerUp ? PutAway::Register : PutAway::Keypad;
  if (registerUp) {
    if (cashSystemCanvas) cashSystemCanvas->SetActive(false);
    Model().ShowPaymentScreen(true, false);
  }
  if (keypadUp) {
    if (computerScreen) computerScreen->SetActive(false);
    Model().ShowPaymentScreen(false, false);
  }
}

void CounterManager::BringPaymentScreenBack() {
  const PutAway screen = putAway_;
  // Forgotten before the check, so a screen is restored at most once per standing up, and not at
  // all if its sale has been settled meanwhile.
  putAway_ = PutAway::None;
  if (screen == PutAway::None || !awaitingPayment_) return;
  // As it was: the same amounts, the change given so far, the entry keyed.
  if (screen == PutAway::Register) {
    if (cashSystemCanvas) cashSystemCanvas->SetActive(true);
    Model().ShowPaymentScreen(true, true);
    if (CashSystem* cash = GetCashSystem()) cash->CalculateChange();
  } else {
    UpdateComputerScreenForCalculator();
    Model().ShowPaymentScreen(false, true);
  }
}

// ---- Queue ----

engine::Transform* CounterManager::GetQueueTransform(int index) const {
  // Covers a negative index, one past the last spot and a spot whose marker is unset. Callers must
  // handle null; GetQueuePosition turns it into the origin, which cannot be told from a real spot
  // there.
  if (index < 0 || index >= static_cast<int>(queuePositions.size()) || !queuePositions[index]) {
    engine::Log::Warning("Invalid queue position index: {}", index);
    return nullptr;
  }
  return queuePositions[index].get();
}

glm::vec3 CounterManager::GetQueuePosition(int index) const {
  engine::Transform* spot = GetQueueTransform(index);
  return spot ? spot->position() : glm::vec3(0.0f);
}

// Counts live customers only, so the result can be smaller than customerQueue.size() until
// UpdateQueuePositions drops the empty entries.
int CounterManager::QueueLength() const {
  int n = 0;
  for (const auto& customer : customerQueue)
    if (customer) ++n;
  return n;
}

void CounterManager::CustomerEnterQueue(engine::Transform& customerMarker) {
  if (auto* customer = customerMarker.object().GetComponent<StoreNPCController>())
    customerQueue.emplace_back(customer);
}

// Rebuilds the queue without the customers who are gone and numbers the rest from 0. With three
// spots and a queue of A, gone, B, C, D, the new indices are A 0, B 1, C 2 and D 3; D is past the
// last spot, so if it is waiting it is not sent anywhere but keeps its place.
void CounterManager::UpdateQueuePositions() {
  std::deque<engine::Ref<StoreNPCController>> renumbered;
  const int spots = static_cast<int>(queuePositions.size());
  int i = 0;
  for (auto& customer : customerQueue) {
    if (!customer) continue;  // walked out meanwhile
    renumbered.push_back(customer);
    customer->ResetState();
    // Those past the last spot joined a full line and wait aside; they keep
    // their place in the order and step up once it reaches a spot.
    const bool waitsAside = i >= spots && spots > 0 && customer->isWaiting();
    if (!waitsAside)
      if (engine::Transform* spot = GetQueueTransform(i)) customer->NavigateToDestination(*spot);
    customer->isSetToQueue = false;
    customer->currentQueueuIndex = i;
    engine::Log::Info("npc: {} Queue Position: {}", customer->object().name, i);
    ++i;
  }
  if (renumbered.empty()) engine::Log::Info("Respawning");
  customerQueue = std::move(renumbered);
}

// Empty entries at the front are dropped first, so that the customer released is a live one. The
// others step up only after kQueueMoveDelay, and their numbers are stale until then.
void CounterManager::CustomerLeaveQueue() {
  while (!customerQueue.empty() && !customerQueue.front()) customerQueue.pop_front();
  if (!customerQueue.empty()) {
    StoreNPCController* customer = customerQueue.front().get();
    customerQueue.pop_front();
    customer->ResetState();
    customer->LeaveCounterQueue();
  }
  Invoke(kQueueMoveDelay, [this] { UpdateQueuePositions(); });
}

// ---- Items on the counter ----

void CounterManager::CheckForItemOutline() {
  // A customer who steps into the counter's volume again lays its items out
  // again: each item lies on the counter once, and none that is bagged.
  std::vector<engine::Ref<Item>> lying;
  for (auto& item : itemOnCounter)
    if (item && !Contains(lying, *item) && !Contains(collectedItems, *item)) lying.push_back(item);
  itemOnCounter = std::move(lying);
  HighlightItemsOnCounter();
  // A customer who reached the counter with nothing (its slot was emptied
  // under it) has nothing to bag and would hold up the queue for good.
  StoreNPCController* customer = currentCustomer.get();
  if (!customer || awaitingPayment_ || !collectedItems.empty() || HasLiveItem(customer->itemList)) return;
  // Only the customer at the head of the line may be sent away, because SendOnEmptyHanded pops the
  // front without looking at it.
  if (customerQueue.empty() || customerQueue.front() != customer) return;
  SendOnEmptyHanded(*customer);
}

void CounterManager::HighlightItemsOnCounter() {
  if (!isPlayerOnCounter || itemOnCounter.empty()) return;
  for (auto& item : itemOnCounter)
    if (item) SetItemOutline(*item, true);
  if (bagModel) bagModel->SetActive(true);
  if (pickitemArrow) pickitemArrow->SetActive(true);
}

// Expects the customer to be the front of customerQueue. Nothing was billed, so no sale is closed;
// only the place in line is given up, and the rest follow after the usual delay.
void CounterManager::SendOnEmptyHanded(StoreNPCController& customer) {
  engine::Log::Info("{} has nothing to pay for and leaves", customer.object().name);
  currentCustomer.reset();
  --indexOfQueue;
  customerQueue.pop_front();
  customer.ReturnToStartDestination();
  Invoke(kQueueMoveDelay, [this] { UpdateQueuePositions(); });
}

void CounterManager::AddItemToNPCBill(Item& item, StoreNPCController& customer) {
  // The item now lies on the counter: it can be tapped, and is highlighted
  // for a seated player like the rest.
  ItemForCounter& counterItem = ItemForCounter::Equip(item);
  // A bagged item laid out again must not become tappable or light up once more.
  if (!Contains(collectedItems, item)) {
    if (engine::BoxShape* shape = counterItem.GetCollider()) shape->SetEnabled(true);
    if (isPlayerOnCounter) counterItem.SetOutline(true);
  }
  // A customer has one bill, and an item appears on it once, however often it is laid down.
  for (auto& [who, items] : npcBills)
    if (who == &customer) {
      if (!Contains(items, item)) items.emplace_back(item);
      return;
    }
  // Bills of customers no longer in the scene are swept out whenever a new one is opened, which
  // keeps the list from growing for as long as the shop runs.
  std::erase_if(npcBills, [](const auto& bill) { return !bill.first; });
  npcBills.push_back({engine::Ref<StoreNPCController>(customer), {engine::Ref<Item>(item)}});
}

// The pointer leads into npcBills and may dangle once AddItemToNPCBill adds or sweeps bills, so
// use it at once and do not store it.
const std::vector<engine::Ref<Item>>* CounterManager::BillOf(const StoreNPCController& customer) const {
  for (const auto& [who, items] : npcBills)
    if (who.get() == &customer) return &items;
  return nullptr;
}

// ---- Bagging ----

void CounterManager::AddItemToCollectedItems(Item& item) {
  // One item goes into the bag once, however often it is tapped.
  if (Contains(collectedItems, item)) {
    Model().BagItem(static_cast<int>(collectedItems.size()));
    return;
  }
  collectedItems.emplace_back(item);
  Model().BagItem(static_cast<int>(collectedItems.size()));
  // The tween may finish after the sale has destroyed the item. Holding a reference instead of a
  // pointer lets the callback notice that and do nothing.
  engine::Ref<engine::SceneObject> flying = item.object();
  if (bagPosition)
    engine::Tweens::Move(item.transform(), bagPosition->position(), kBagFlightSeconds)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([flying] {
          if (flying) flying->SetActive(false);
        });
  else
    item.object().SetActive(false);
  // Runs once per sale: awaitingPayment_ blocks it until the payment is in. IsBaggingDone is false
  // without a customer, so currentCustomer can be used below unchecked.
  if (!awaitingPayment_ && IsBaggingDone()) {
    awaitingPayment_ = true;
    if (pickitemArrow) pickitemArrow->SetActive(false);
    itemOnCounter.clear();
    currentCustomer->GiveCash(GetRandomPaymentMethod());
    CalculateTotalBill();
    // The bill is the sale: a card from a display table leaves the collection
    // with it, so that the two are kept together.
    int stockSold = 0, cardsSold = 0;
    for (auto& bagged : collectedItems) {
      if (!bagged) continue;
      if (TableCard* card = CardOf(*bagged); card && card->cardData) {
        PlayerPrefManager::RemovePurchasedCard(card->cardData);
        // Cleared so that the same card cannot be taken from the collection a second time. A
        // trading card without data counts as neither stock nor card, though its price is in the
        // bill.
        card->cardData = nullptr;
        ++cardsSold;
      } else if (!bagged->isTradingCard) {
        ++stockSold;
      }
    }
    Model().BillSale(totalBill, stockSold, cardsSold);
  }
  engine::Log::Info("Added item to collected items: " + item.ItemName());
}

bool CounterManager::IsBaggingDone() const {
  StoreNPCController* customer = currentCustomer.get();
  if (!customer) return false;
  // A customer wanting 3 items is done at the third. If it found only 2, this fails and the bill
  // decides: both of them in the bag is enough.
  if (static_cast<int>(collectedItems.size()) >= customer->quantityOfItems) return true;
  // Fewer items than it meant to buy (the shelf was emptied while it picked):
  // done once everything it laid down is bagged.
  const std::vector<engine::Ref<Item>>* bill = BillOf(*customer);
  if (!bill) return false;
  // Items destroyed meanwhile count as bagged, since they could not be tapped any more and would
  // block the sale. A bill with no entries passes as well.
  return std::all_of(bill->begin(), bill->end(), [this](const engine::Ref<Item>& item) {
    return !item || Contains(collectedItems, *item);
  });
}

void CounterManager::CalculateTotalBill() {
  // Summed from zero each time, so calling it again does not double the bill.
  totalBill = Money();
  for (auto& item : collectedItems)
    if (item) totalBill += item->sellPrice;
}

// ---- Payment ----

void CounterManager::ProcessPayment(bool useCash) {
  StoreNPCController* customer = currentCustomer.get();
  if (!customer) {
    engine::Log::Warning("No customer at the counter to take a payment from");
    return;
  }
  customer->ForceToAnimation("Idle");
  // Kept until HandleSuccessfulPayment, which reports the sale under this method of payment.
  payingCash_ = useCash;
  if (bagModel) bagModel->SetActive(false);
  if (useCash)
    ShowCashSystem(*customer);
  else
    ShowCalculator(*customer);
}

void CounterManager::ShowCashSystem(StoreNPCController& customer) {
  currentCustomer = customer;
  CashSystem* cash = GetCashSystem();
  randomDollars = engine::Random::Range(0, 100);
  randomCents = engine::Random::Range(0, 100);
  const Money received = ShopModel::CashHandedOver(totalBill, randomDollars, randomCents);
  engine::Log::Info("Cash received: {}", received.ToShort());
  // Both amounts go in before the canvas is shown, because the register works out the change from
  // them as it is enabled.
  if (cash) {
    cash->cashReceived = received;
    cash->SetTotalBill(totalBill);
  }
  Model().OfferPayment(true, totalBill, received);
  if (cashSystemCanvas) cashSystemCanvas->SetActive(true);
  Model().ShowPaymentScreen(true, true);
  // Also when the panel was up already and so saw no enabling.
  if (cash) cash->CalculateChange();
  if (thankYouScreen) thankYouScreen->SetActive(false);
}

void CounterManager::ShowCalculator(StoreNPCController& customer) {
  Calculator* keypad = GetCalculator();
  currentCustomer = customer;
  if (keypad) {
    keypad->SetCurrentNPC(currentCustomer);
    // Must come before UpdateComputerScreenForCalculator, which reads the total back from the
    // keypad for its own label.
    keypad->SetTotalBill(totalBill);
  }
  // A card is charged the exact bill, so the amount received equals the total and there is no
  // change.
  Model().OfferPayment(false, totalBill, totalBill);
  UpdateComputerScreenForCalculator();
  Model().ShowPaymentScreen(false, true);
  if (thankYouScreen) thankYouScreen->SetActive(false);
}

// Also used when a seated player returns to an unfinished card payment. It leaves the keyed entry
// alone, so typing resumes where it stopped.
void CounterManager::UpdateComputerScreenForCalculator() {
  if (computerScreen) computerScreen->SetActive(true);
  Calculator* keypad = GetCalculator();
  if (calculatorTotalText && keypad) calculatorTotalText->text = "Total: " + keypad->GetTotalBill().ToShort();
}

void CounterManager::HideCalculator() {
  if (computerScreen) computerScreen->SetActive(false);
  Model().ShowPaymentScreen(false, false);
  if (thankYouScreen) thankYouScreen->SetActive(true);
}

void CounterManager::HideCashSystem() {
  if (cashSystemCanvas) cashSystemCanvas->SetActive(false);
  Model().ShowPaymentScreen(true, false);
  if (thankYouScreen) thankYouScreen->SetActive(true);
}

void CounterManager::HandleSuccessfulPayment() {
  // The keypad and the register close the sale once; a second close would
  // send the next customer away unserved.
  if (!awaitingPayment_) {
    engine::Log::Warning("No sale is waiting for its payment");
    return;
  }
  // Lowered first, so that the next customer's bagging can bill a new sale and a repeated call
  // stops at the check above.
  awaitingPayment_ = false;
  putAway_ = PutAway::None;
  engine::Log::Info("HandleSuccessfulPaymentsss");
  Model().CompleteSale(payingCash_, totalBill);
  // Both screens are closed whichever one was used; closing the other is harmless and leaves the
  // thank-you screen up.
  HideCalculator();
  HideCashSystem();
  --indexOfQueue;
  for (auto& item : collectedItems) {
    if (!item) continue;
    scene().Destroy(item->object());
  }
  // Must be empty before the next customer is served, because IsBaggingDone compares its size with
  // what that customer wants. With 2 items left over, someone wanting 3 would be done after one
  // tap.
  collectedItems.clear();
  CustomerLeaveQueue();
}

CashSystem* CounterManager::GetCashSystem() {
  if (!cashSystem) cashSystem = scene().FindObjectOfType<CashSystem>(true);
  return cashSystem.get();
}

Calculator* CounterManager::GetCalculator() {
  if (!calculator) calculator = scene().FindObjectOfType<Calculator>(true);
  return calculator.get();
}

bool CounterManager::GetRandomPaymentMethod() {
  return Model().DrawPaysCash([] { return engine::Random::Value(); });
}

// ---- Scene controls ----

void CounterManager::ProcessNPCBill() {
  if (currentCustomer) ProcessNPCBill(*currentCustomer);
}

// Empties the customer's bill but keeps its entry, so a later item joins the same one. The
// customer is then released and the next in line called up.
void CounterManager::ProcessNPCBill(StoreNPCController& customer) {
  bool found = false;
  for (auto& [who, items] : npcBills)
    if (who == &customer) {
      items.clear();
      found = true;
    }
  if (!found)
    engine::Log::Warning("NPC " + customer.object().name + " does not have any items in their bill.");
  // Reset before the next customer is fetched: with an empty queue SendCustomerToCounterForPayment
  // returns early, and the old customer would otherwise stay current.
  currentCustomer.reset();
  SendCustomerToCounterForPayment();
  UpdateQueuePositions();
}

// Takes the next live customer out of customerQueue and makes it current, so UpdateQueuePositions
// no longer numbers it.
void CounterManager::SendCustomerToCounterForPayment() {
  engine::Log::Info("SendCustomerToCounterForPayment");
  while (!customerQueue.empty() && !customerQueue.front()) customerQueue.pop_front();
  if (customerQueue.empty()) return;
  currentCustomer = customerQueue.front();
  customerQueue.pop_front();
  if (engine::Transform* spot = GetQueueTransform(0)) currentCustomer->NavigateToDestination(*spot);
}

void CounterManager::AddCustomerToQueue(StoreNPCController& customer) {
  customerQueue.emplace_back(customer);
  // The newcomer is already counted, so the third in line gets spot 2. Past the last spot there is
  // no marker: it stays in the queue but is not sent anywhere.
  if (engine::Transform* spot = GetQueueTransform(static_cast<int>(customerQueue.size()) - 1))
    customer.NavigateToDestination(*spot);
}

// Only forgets the items and the total. The objects stay in the scene and awaitingPayment_ is
// unchanged; HandleSuccessfulPayment is what destroys bagged items.
void CounterManager::ClearItems() {
  collectedItems.clear();
  totalBill = Money();
}

}  // namespace game
