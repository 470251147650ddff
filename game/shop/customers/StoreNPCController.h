#pragma once
// A shop customer: buys packs and boxes at a rack or one card at a display
// table, queues at the counter, pays, may play a game of cards at a table
// and walks out. Its progress follows from its flags, its routines and the
// volumes and counter that act on it.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformRef.h"

namespace engine {
class AnimationController;
class NavAgent;
class Shape;
}  // namespace engine

namespace game {

class CounterManager;
class CustomerPayment;
class Item;
class RackManager;
class Shelf;
class StoreNPCCompanion;
class Table;
class TableManager;
class TableSlot;
class WaitingPlaces;

class StoreNPCController : public engine::Component {
 public:
  // The scene may fix what a customer buys; otherwise it is drawn at start.
  enum class BuyerKind { Drawn, Packs, Card };

  std::vector<engine::Ref<engine::SceneObject>> clothes;
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::AnimationController> animator;
  engine::Ref<Table> targetTable;
  engine::Ref<engine::SceneObject> cards;
  engine::Ref<Shelf> currentShelf;
  bool customAnimationPlaying = false;
  std::string currentAnimation;
  engine::Ref<CustomerPayment> customerPayment;
  engine::Ref<RackManager> rackManager;
  engine::Ref<TableManager> tableManager;
  engine::Ref<CounterManager> counterManager;
  engine::TransformRef startDestination;
  engine::TransformRef handTransform;
  bool isSetToQueue = false;
  int currentQueueuIndex = 0;
  bool isNPCReadyForCounter = false;
  std::deque<engine::TransformRef> counterQueue;
  int quantityOfItems = 0;
  std::vector<engine::Ref<Item>> itemList;
  float arrivalThreshold = 0.2f;
  bool isPicking = false;
  engine::RoutineHandle moveCoroutine;
  engine::Ref<StoreNPCCompanion> storeNPCCompanion;
  bool isCardCustomer = false;
  BuyerKind buyerKind = BuyerKind::Drawn;

  static constexpr float kBlendSeconds = 0.3f;
  static constexpr float kBlendHeight = 0.1320263f;

  // The buyer draw: above 0.6 buys a card, 0.6 itself buys packs.
  static bool DrawsCardBuyer(float value) { return value > 0.6f; }
  // The customer whose body the shape belongs to; null for anyone else.
  static StoreNPCController* FromShape(engine::Shape& shape);

  void OnStart() override;
  void OnUpdate() override;

  void CheckRackForItems();
  void CheckTableForItems();
  void ForceToStandIdle(const engine::Transform& marker);
  void ForceToAnimation(const std::string& name);
  void ResetState();
  void NavigateToDestination(const engine::Transform& marker, std::function<void()> callback = {});
  void LeaveCounterQueue();
  void GiveCashToPlayer();
  void GiveCash(bool useCash);
  void FinishGivingCash();

  void SetAnimationTrigger(const std::string& name);
  void NavigateToCounterQueuePosition();
  void OnNPCReachedAtCounterQueue(const engine::Transform& spot);
  void MoveToPosition(glm::vec3 position, glm::quat rotation);
  void StartPickingAnimation(Shelf& shelf);
  void RotateTo(const engine::Transform& marker);
  void PickItemFromShelf();
  void FinishPicking();
  void ReturnToStartDestination();
  void FinishPlacingItem();
  void PlaceItemOnCounter() { FinishPlacingItem(); }
  void MoveToTable();
  void MoveToTable(Table& table);
  void LeaveTable();
  void DrawCards();
  void HideCards();
  void LeaveStore();

  // Set once the customer has joined the queue or set off without buying:
  // its station is behind it and station volumes leave it alone.
  bool isDoneShopping() const { return doneShopping_; }
  // Standing at a waiting place (or, with none free, where it stood) until
  // its station or the line has room for it.
  bool isWaiting() const { return waiting_; }
  // Whether a customer other than `self` is walking to or standing on the
  // place at `at` (its station place or its waiting place).
  static bool IsPlaceTaken(const StoreNPCController& self, glm::vec3 at);
  // Where a customer may stand at a station: its marker, and for a rack
  // also a place to either side along the rack's front.
  static std::vector<glm::vec3> StationPlaces(const engine::Transform& station, bool rack);

 private:
  engine::Transform* StationMarker() const;
  void GoToStation();
  engine::Routine WaitForStationPlace();
  void WaitNear(glm::vec3 near);
  void StandAside();
  void WalkTo(const engine::Transform& marker, glm::vec3 offset, std::function<void()> callback);
  engine::Routine RackVisit();
  engine::Routine TableVisit();
  engine::Routine Blend(glm::vec3 position, glm::quat rotation);
  engine::Routine TableRoutine();
  void StopAgent();
  void LetAgentMove();
  void TakeTopItem(Shelf& shelf);
  void MakeBodyKinematic();

  engine::Ref<TableSlot> currentSlot_;  // a card buyer's slot
  engine::Ref<WaitingPlaces> waitingPlaces_;
  glm::vec3 place_{0.0f};  // the place it has taken, while hasPlace_
  bool hasPlace_ = false;
  bool waiting_ = false;
  bool doneShopping_ = false;
  bool left_ = false;
};

}  // namespace game
