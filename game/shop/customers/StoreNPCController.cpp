/*
 * Carries a customer through its whole visit: a rack or display table, the queue, the counter,
 * perhaps a card game, then the way out. Each stage hands over to the next through a walk's
 * arrival callback, a timed routine or a call from outside, such as the counter's. While
 * customAnimationPlaying or isPicking is set, walks are held and new station visits are refused,
 * so a stage that sets them must release them before the next walk. Customers also read each
 * other's hasPlace_ and place_ to avoid choosing the same spot.
 */
#include "game/shop/customers/StoreNPCController.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>

#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWalk.h"
#include "engine/physics/Body.h"
#include "engine/physics/Shape.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/customers/CustomerPayment.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/customers/NPCWalker.h"
#include "game/shop/customers/StoreNPCCompanion.h"
#include "game/shop/customers/WaitingPlaces.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/RackManager.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/model/ShopModel.h"
#include "game/shop/ordering/ShopManager.h"
#include "game/shop/tables/Seat.h"
#include "game/shop/tables/ShopTables.h"
#include "game/shop/tables/Table.h"
#include "game/shop/tables/TableManager.h"
#include "game/shop/tables/TableSlot.h"

namespace game {

// Looks on the body's object rather than the shape's own, so a shape attached to a body elsewhere
// still finds its customer. Null means no body, or a body that is not a customer's.
StoreNPCController* StoreNPCController::FromShape(engine::Shape& shape) {
  engine::Body* body = shape.attachedBody();
  if (!body) return nullptr;
  return body->object().GetComponent<StoreNPCController>();
}

void StoreNPCController::OnStart() {
  ChooseOutfit(clothes);
  agent = GetComponent<engine::NavAgent>();
  animator = GetComponent<engine::AnimationController>();
  if (ShopTables::Instance) targetTable = ShopTables::Instance->GetRandomTableWithAvailableSeats();

  const float draw = engine::Random::Range(0.0f, 1.0f);
  // A buyerKind other than Drawn decides by itself and the drawn number is ignored.
  isCardCustomer = buyerKind == BuyerKind::Drawn ? DrawsCardBuyer(draw) : buyerKind == BuyerKind::Card;

  waitingPlaces_ = scene().FindObjectOfType<WaitingPlaces>(true);
  if (ShopRacks::Instance) {
    if (isCardCustomer)
      tableManager = ShopRacks::Instance->GetRandomTable();
    else
      rackManager = ShopRacks::Instance->GetRandomRack();
    GoToStation();
  }
  if (!rackManager && !tableManager)
    engine::Log::Warning("{} has no {} to go to", object().name, isCardCustomer ? "display table" : "rack");

  counterManager = scene().FindObjectOfType<CounterManager>(true);
  itemList.clear();
}

void StoreNPCController::OnUpdate() {
  if (!customAnimationPlaying && agent) {
    const float speed = glm::length(agent->velocity());
    if (speed > 0.1f) {
      // Comparing with currentAnimation fires the trigger only on a change; setting it each frame
      // would keep asking the animator to start over.
      if (currentAnimation != "Walk") SetAnimationTrigger("Walk");
    } else if (currentAnimation != "Idle") {
      SetAnimationTrigger("Idle");
    }
  }
  // Arrival in line is found by distance to the spot, apart from any walk callback. isSetToQueue
  // keeps it from repeating while the customer stands there, and a negative index means there is
  // no spot to test.
  if (counterManager && !isSetToQueue && currentQueueuIndex >= 0 &&
      currentQueueuIndex < static_cast<int>(counterManager->queuePositions.size())) {
    if (engine::Transform* spot = counterManager->queuePositions[currentQueueuIndex].get()) {
      if (glm::distance(transform().position(), spot->position()) <= arrivalThreshold) {
        isSetToQueue = true;
        OnNPCReachedAtCounterQueue(*spot);
        StopAgent();
      }
    }
  }
}

void StoreNPCController::SetAnimationTrigger(const std::string& name) {
  if (animator) {
    for (const char* t : {"Idle", "Walk", "PickItem", "GiveItem"}) animator->ClearTrigger(t);
    animator->SetTrigger(name);
  }
  currentAnimation = name;
}

void StoreNPCController::StopAgent() {
  if (agent) agent->Stop();
}

void StoreNPCController::LetAgentMove() {
  if (!agent) return;
  // Someone waiting stays out of the way until its next walk.
  if (!agent->enabled() && !waiting_) agent->SetEnabled(true);
  agent->Resume();
}

void StoreNPCController::MakeBodyKinematic() {
  if (auto* body = GetComponent<engine::Body>()) body->SetKinematic(true);
}

// ---- Walking ----

void StoreNPCController::NavigateToDestination(const engine::Transform& marker,
                                               std::function<void()> callback) {
  // Gives up the claimed place so others can have it. Clearing waiting_ also ends
  // WaitForStationPlace at its next check and makes a late arrival at a waiting place do nothing.
  waiting_ = false;
  hasPlace_ = false;
  WalkTo(marker, glm::vec3(0.0f), std::move(callback));
}

// The target is the marker plus the offset, but on arrival the customer takes the marker's
// rotation before the callback runs. Without an agent this returns at once and the callback never
// runs.
void StoreNPCController::WalkTo(const engine::Transform& marker, glm::vec3 offset,
                                std::function<void()> callback) {
  if (!agent) return;
  if (!agent->enabled()) agent->SetEnabled(true);
  agent->Resume();
  // Kept as a reference that can be tested, since the marker may be gone by the time the customer
  // arrives.
  engine::TransformRef to(const_cast<engine::Transform&>(marker));
  engine::WalkWatch watch;
  watch.offset = offset;
  // A customer picking, or held in a pose, stands on purpose.
  watch.held = [this] { return customAnimationPlaying || isPicking; };
  watch.onArrived = [this, to, callback = std::move(callback)] {
    if (to) RotateTo(*to);
    if (callback) callback();
  };
  StartRoutine(engine::WalkTo(agent, to, std::move(watch)));
}

// ---- Places ----

bool StoreNPCController::IsPlaceTaken(const StoreNPCController& self, glm::vec3 at) {
  constexpr float kRoom = 0.45f;  // closer than this, two customers would stand in each other
  // Compares claimed places, not present positions, so a customer still on its way already keeps
  // its spot. Height is left out: only x and z count.
  for (const StoreNPCController* other : self.scene().FindObjectsOfType<StoreNPCController>()) {
    if (other == &self || !other->hasPlace_) continue;
    if (glm::distance(glm::vec2(other->place_.x, other->place_.z), glm::vec2(at.x, at.z)) < kRoom)
      return true;
  }
  return false;
}

std::vector<glm::vec3> StoreNPCController::StationPlaces(const engine::Transform& station, bool rack) {
  std::vector<glm::vec3> places{station.position()};
  if (rack) {
    // A rack's front has room for three, each before a part of its shelves.
    const glm::vec3 along = station.rotation() * glm::vec3(0.8f, 0.0f, 0.0f);
    places.push_back(station.position() - along);
    places.push_back(station.position() + along);
  }
  return places;
}

engine::Transform* StoreNPCController::StationMarker() const {
  if (isCardCustomer) return tableManager ? tableManager->tablePosition.get() : nullptr;
  return rackManager ? rackManager->rackPosition.get() : nullptr;
}

// Claims the first free place before setting off, so the next customer to choose sees it as taken.
// It calls WalkTo directly because NavigateToDestination would drop that claim again.
void StoreNPCController::GoToStation() {
  engine::Transform* station = StationMarker();
  if (!station) return;
  for (glm::vec3 at : StationPlaces(*station, !isCardCustomer)) {
    if (IsPlaceTaken(*this, at)) continue;
    waiting_ = false;
    place_ = at;
    hasPlace_ = true;
    WalkTo(*station, at - station->position(), {});
    return;
  }
  // The station is full: wait near it rather than press in.
  WaitNear(station->position());
  StartRoutine(WaitForStationPlace());
}

engine::Routine StoreNPCController::WaitForStationPlace() {
  for (;;) {
    co_await engine::Seconds{1.0f};
    // Anything that moved the customer on during the pause ends the polling, so it is not pulled
    // back to the station.
    if (!waiting_ || doneShopping_ || isPicking || customAnimationPlaying) co_return;
    engine::Transform* station = StationMarker();
    if (!station) co_return;
    for (glm::vec3 at : StationPlaces(*station, !isCardCustomer))
      if (!IsPlaceTaken(*this, at)) {
        // Called only once a place is known to be free. Calling it on a full station would send
        // the customer to wait again and start a second polling routine beside this one.
        GoToStation();
        co_return;
      }
  }
}

// With no free waiting place the customer steps out of the crowd where it is and claims nothing.
void StoreNPCController::WaitNear(glm::vec3 near) {
  waiting_ = true;
  hasPlace_ = false;
  engine::Transform* place = waitingPlaces_ ? waitingPlaces_->NearestFree(near, *this) : nullptr;
  if (!place) {
    StandAside();
    return;
  }
  place_ = place->position();
  hasPlace_ = true;
  engine::TransformRef to(*place);
  WalkTo(*place, glm::vec3(0.0f), [this, to] {
    // The customer may have been sent elsewhere during the walk; switching its agent off then
    // would strand it.
    if (!waiting_ || !to) return;
    StandAside();
    MoveToPosition(to->position(), to->rotation());
  });
}

void StoreNPCController::StandAside() {
  // Out of the walking crowd, like those in line, so nobody has to get past.
  if (agent) agent->SetEnabled(false);
}

void StoreNPCController::RotateTo(const engine::Transform& marker) {
  transform().SetRotation(marker.rotation());
}

// ---- Queue ----

void StoreNPCController::OnNPCReachedAtCounterQueue(const engine::Transform& spot) {
  MakeBodyKinematic();
  ForceToStandIdle(spot);
}

void StoreNPCController::ForceToStandIdle(const engine::Transform& marker) {
  ForceToAnimation("Idle");
  // Someone standing in line leaves the walking crowd, which would otherwise
  // keep the next customer off its spot and push it onto another.
  if (agent) agent->SetEnabled(false);
  // The agent is already off here, so it does not compete with the blend, which writes the
  // transform itself.
  MoveToPosition(marker.position(), marker.rotation());
}

// The pose lasts until something clears customAnimationPlaying, as ResetState does; until then
// OnUpdate leaves the animation alone and walks are held.
void StoreNPCController::ForceToAnimation(const std::string& name) {
  isPicking = false;
  StopAgent();
  customAnimationPlaying = true;
  SetAnimationTrigger(name);
}

void StoreNPCController::ResetState() {
  isPicking = false;
  customAnimationPlaying = false;
  LetAgentMove();
  currentShelf.reset();
}

void StoreNPCController::MoveToPosition(glm::vec3 position, glm::quat rotation) {
  // Two blends running together would both write the transform every frame and pull the customer
  // between two targets.
  if (moveCoroutine.IsRunning()) StopRoutine(moveCoroutine);
  moveCoroutine = StartRoutine(Blend(position, rotation));
}

engine::Routine StoreNPCController::Blend(glm::vec3 target, glm::quat targetRotation) {
  glm::vec3 start = transform().position();
  // The blend starts from kBlendHeight whatever the customer's own height, and ends at the
  // target's.
  start.y = kBlendHeight;
  const glm::quat startRotation = transform().rotation();
  float elapsed = 0.0f;
  while (elapsed < kBlendSeconds) {
    const float t = std::clamp(elapsed / kBlendSeconds, 0.0f, 1.0f);
    transform().SetPosition(glm::mix(start, target, t));
    // The shorter way round, so a blend never spins the long way.
    const glm::quat to = glm::dot(startRotation, targetRotation) < 0 ? -targetRotation : targetRotation;
    // A mix of two rotations is shorter than unit length, hence the normalize. Halfway from no
    // turn to 90 degrees about y gives w 0.854 and y 0.354, length 0.924; normalized, that is a 45
    // degree turn.
    const glm::quat q(glm::mix(startRotation.w, to.w, t), glm::mix(startRotation.x, to.x, t),
                      glm::mix(startRotation.y, to.y, t), glm::mix(startRotation.z, to.z, t));
    transform().SetRotation(glm::normalize(q));
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // The loop ends before t is sure to reach 1, so the exact target is set here.
  transform().SetPositionAndRotation(target, targetRotation);
}

void StoreNPCController::NavigateToCounterQueuePosition() {
  if (!counterManager) return;
  // The place after the last one in line. The counter's running count drifts
  // whenever someone leaves the line another way, and a lone customer sent
  // to spot 1 would wait there for good.
  currentQueueuIndex = counterManager->QueueLength();
  // With two in line the index is 2, the third spot. With five spots and five in line it is 5,
  // past the last spot, and the customer waits aside instead.
  counterManager->indexOfQueue = currentQueueuIndex;
  const int spots = static_cast<int>(counterManager->queuePositions.size());
  if (currentQueueuIndex >= spots && spots > 0 && counterManager->queuePositions.back()) {
    // The line is full: wait near its end until the counter calls it up.
    WaitNear(counterManager->queuePositions.back()->position());
    return;
  }
  if (engine::Transform* spot = counterManager->GetQueueTransform(currentQueueuIndex))
    NavigateToDestination(*spot);
}

// ---- Station visits ----

void StoreNPCController::CheckRackForItems() {
  if (isPicking || customAnimationPlaying || doneShopping_ || !rackManager) return;
  StartRoutine(RackVisit());
}

void StoreNPCController::CheckTableForItems() {
  if (isPicking || customAnimationPlaying || doneShopping_ || !tableManager) return;
  StartRoutine(TableVisit());
}

engine::Routine StoreNPCController::RackVisit() {
  StopAgent();
  customAnimationPlaying = true;
  SetAnimationTrigger("Idle");
  co_await engine::Seconds{1.0f};
  // The rack is tested again because it may have gone during the pause.
  if (!rackManager) {
    ReturnToStartDestination();
    co_return;
  }
  currentShelf = rackManager->GetAvailableShelf();
  if (!currentShelf) engine::Log::Info("currentShelf is null");
  if (!rackManager->GetOnlyShelf() && CustomerSpawner::Instance) {
    // Read before StopSpawning, so the report below depends on whether the shop was open until
    // now; later customers finding the rack empty do not report it again once it is closed.
    const bool wasOpen = ShopManager::isShopOpen;
    CustomerSpawner::Instance->StopSpawning();
    if (wasOpen) {
      const engine::Transform* rack = rackManager->transform().parent();
      ShopModel::Of(scene()).CloseForEmptyRack(rack ? rack->object().name : rackManager->object().name);
    }
  }
  if (!currentShelf) {
    ReturnToStartDestination();
    ShopModel::Of(scene()).FindNothingToBuy(true);
    co_return;
  }
  if (currentShelf->HasItem()) {
    quantityOfItems = engine::Random::Range(1, 3);
    // Never more than the shelf holds: a draw of 2 with one item left becomes 1.
    quantityOfItems = std::min(quantityOfItems, currentShelf->itemCount());
    StartPickingAnimation(*currentShelf);
  }
}

engine::Routine StoreNPCController::TableVisit() {
  StopAgent();
  customAnimationPlaying = true;
  SetAnimationTrigger("Idle");
  co_await engine::Seconds{1.0f};
  TableSlot* slot = tableManager ? tableManager->GetAvailableSlot() : nullptr;
  if (!slot) {
    engine::Log::Info("No available table slot found.");
    ReturnToStartDestination();
    co_return;
  }
  engine::Log::Info("Available table slot: {} ({})", slot->object().name, ItemTypeName(slot->itemType));
  if (slot->HasItem() && slot->shelf) {
    engine::Log::Info("has Item: True");
    currentSlot_ = slot;
    StartPickingAnimation(*slot->shelf);
  } else {
    engine::Log::Info("Table slot has no item.");
    ReturnToStartDestination();
    ShopModel::Of(scene()).FindNothingToBuy(false);
  }
}

// Expects a shelf that has an item now. The taking happens two seconds later, and
// PickItemFromShelf checks the shelf again because it may have been emptied or removed by then.
void StoreNPCController::StartPickingAnimation(Shelf& shelf) {
  isPicking = true;
  customAnimationPlaying = true;
  StopAgent();
  currentShelf = shelf;
  SetAnimationTrigger("PickItem");
  const engine::TransformRef& station =
      isCardCustomer ? (tableManager ? tableManager->tablePosition : engine::TransformRef())
                     : (rackManager ? rackManager->rackPosition : engine::TransformRef());
  if (station) RotateTo(*station);
  Invoke(2.0f, [this] { PickItemFromShelf(); });
}

void StoreNPCController::TakeTopItem(Shelf& shelf) {
  Item* item = shelf.RemoveItem();
  if (!item) return;
  itemList.emplace_back(item);
  if (handTransform) {
    item->transform().SetParent(handTransform.get(), false);
    item->transform().SetLocalPosition(glm::vec3(0.0f));
    item->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
}

void StoreNPCController::PickItemFromShelf() {
  if (!isCardCustomer) {
    // Stock is tested before each item, so a rack buyer who meant to take 2 gets 1 if someone else
    // was quicker. A card buyer takes a single item. FinishPicking follows in either case, which
    // releases the picking flags.
    for (int i = 0; i < quantityOfItems && currentShelf && currentShelf->HasItem(); ++i)
      TakeTopItem(*currentShelf);
  } else if (currentShelf && currentShelf->HasItem()) {
    if (currentSlot_) currentSlot_->SetAvailability(true);
    TakeTopItem(*currentShelf);
  }
  FinishPicking();
}

void StoreNPCController::FinishPicking() {
  isPicking = false;
  customAnimationPlaying = false;
  LetAgentMove();
  SetAnimationTrigger("Idle");
  // With four entries in counterQueue this customer becomes the fifth; with five it heads for the
  // leave position instead.
  if (counterQueue.size() < 5) {
    doneShopping_ = true;
    // Has to come before CustomerEnterQueue: the spot is taken from the length of the line, which
    // must not yet include this customer.
    NavigateToCounterQueuePosition();
    counterQueue.emplace_back(transform());
    if (counterManager) counterManager->CustomerEnterQueue(transform());
    if (!isNPCReadyForCounter) {
      if (counterManager) ++counterManager->indexOfQueue;
      isNPCReadyForCounter = true;
    }
    if (currentShelf) currentShelf->SetAvailability(true);
  } else {
    ReturnToStartDestination();
  }
  // Comes last because it forgets currentShelf, which is still needed above. A customer sent to
  // wait keeps its agent off, since LetAgentMove respects waiting_.
  ResetState();
}

// ---- Counter ----

void StoreNPCController::GiveCashToPlayer() {
  // What is handed over here is the items, not money, and only by the customer at the front of
  // counterQueue.
  if (counterQueue.empty() || counterQueue.front() != &transform()) return;
  FinishPlacingItem();
}

void StoreNPCController::FinishPlacingItem() {
  engine::Log::Info("FinishPlacingItem");
  if (handTransform) handTransform->object().SetActive(true);
  if (!counterManager) return;
  // Items that no longer exist go first: the loops below dereference each entry, and the index i
  // must match the placement spots without gaps.
  std::erase_if(itemList, [](const engine::Ref<Item>& i) { return !i; });
  for (auto& item : itemList) counterManager->itemOnCounter.push_back(item);
  counterManager->CheckForItemOutline();
  for (size_t i = 0; i < itemList.size(); ++i) {
    Item& item = *itemList[i];
    // Billed before a spot is looked for, so with four items and three spots the fourth is still
    // on the bill; it merely is not moved, and a warning is logged.
    counterManager->AddItemToNPCBill(item, *this);
    if (i < counterManager->itemPlacementPositions.size() && counterManager->itemPlacementPositions[i]) {
      item.transform().SetParent(counterManager->itemPlacementPositions[i].get(), false);
      item.transform().SetLocalPosition(glm::vec3(0.0f));
      if (item.isTradingCard)
        item.transform().SetLocalEulerAngles({270, 180, 0});
      else
        item.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    } else {
      engine::Log::Warning("No place on the counter for item {} of {}", i + 1, object().name);
    }
  }
}

void StoreNPCController::GiveCash(bool useCash) {
  ForceToAnimation("GiveCash");
  if (customerPayment) customerPayment->SpawnPayment(useCash);
}

// Expects the payment pose to be released already: MoveToTable does not clear
// customAnimationPlaying, and the walk to a seat would be held by it.
void StoreNPCController::LeaveCounterQueue() {
  if (targetTable && targetTable->HasAvailableSeats() && targetTable->IsTableAvailable())
    MoveToTable();
  else
    LeaveTable();
}

// ---- Tables ----

void StoreNPCController::MoveToTable() {
  if (!targetTable) {
    engine::Log::Warning("Target table is null or has no available seats.");
    return;
  }
  MoveToTable(*targetTable);
}

// Pass the customer's own targetTable, because TableRoutine plays at that one whatever table the
// seat belongs to. The check for free seats must stay ahead of GetAvailableSeat, whose result is
// used without a null test.
void StoreNPCController::MoveToTable(Table& table) {
  if (!table.HasAvailableSeats() || !table.IsTableAvailable()) {
    LeaveTable();
    return;
  }
  Seat* seat = table.GetAvailableSeat();
  const glm::vec3 at = seat->transform().position();
  engine::Log::Info("Seat position: ({:.2f}, {:.2f}, {:.2f})", at.x, at.y, at.z);
  engine::Ref<Seat> seatRef(seat);
  NavigateToDestination(seat->transform(), [this, seatRef] {
    // Seats are taken on arrival: another customer may have sat down first.
    if (!seatRef || (seatRef->IsOccupied && seatRef->CurrentNPC != this)) {
      LeaveTable();
      return;
    }
    StartRoutine(TableRoutine());
    seatRef->Occupy(*this);
    // Someone seated is out of the walking crowd, which would otherwise
    // keep others away from the table.
    if (agent) agent->SetEnabled(false);
  });
}

engine::Routine StoreNPCController::TableRoutine() {
  co_await engine::Seconds{engine::Random::Range(1.0f, 2.0f)};
  customAnimationPlaying = true;
  SetAnimationTrigger("Sit");
  if (CustomerSpawner::Instance) CustomerSpawner::Instance->SpawnCompanionCustomer(*this);
  // The companion ends this wait when its PlayRoutine makes the table ready. A table that
  // disappears ends it too, so the customer is not left sitting.
  co_await engine::Until{[this] { return !targetTable || targetTable->isReadyToPlay; }};
  customAnimationPlaying = true;
  DrawCards();
  SetAnimationTrigger("Play");
  co_await engine::Seconds{engine::Random::Range(10.0f, 15.0f)};
  customAnimationPlaying = false;
  HideCards();
  if (targetTable) targetTable->MakeTableAvailable();
  // The companion is told to go at once and the customer follows a second later.
  Invoke(1.0f, [this] { LeaveTable(); });
  if (storeNPCCompanion) storeNPCCompanion->LeaveTable();
}

void StoreNPCController::DrawCards() {
  if (cards) cards->SetActive(true);
}

void StoreNPCController::HideCards() {
  if (cards) cards->SetActive(false);
}

// ---- Leaving ----

void StoreNPCController::ReturnToStartDestination() {
  // Heads for the counter's leave position, not the place where the customer came in. Setting
  // doneShopping_ makes later rack and table checks ignore it on the way out.
  ResetState();
  customAnimationPlaying = false;
  doneShopping_ = true;
  if (counterManager && counterManager->leavePosition) NavigateToDestination(*counterManager->leavePosition);
}

void StoreNPCController::LeaveTable() {
  // Released first, or the walk out would be held. Without a leave position the customer stays
  // where it is.
  customAnimationPlaying = false;
  if (counterManager && counterManager->leavePosition) NavigateToDestination(*counterManager->leavePosition);
}

void StoreNPCController::FinishGivingCash() {
  LeaveStore();
}

void StoreNPCController::LeaveStore() {
  if (left_) return;  // a second volume event in the same frame
  left_ = true;
  // Reached once per customer thanks to left_, so a single departure is not reported to the
  // spawner twice.
  if (CustomerSpawner::Instance) CustomerSpawner::Instance->CustomerLeftStore();
  ResetState();
  scene().Destroy(object());
}

}  // namespace game
