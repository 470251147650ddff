#pragma once
// The checkout counter's queue: the spots customers wait on, the order they
// joined in, and the way out. The sale itself is served from here too.
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/TransformRef.h"

namespace game {

class Item;
class StoreNPCController;

class CounterManager : public engine::Component {
 public:
  static inline engine::RunValue<bool> isPlayerOnCounter{false};

  engine::TransformRef leavePosition;
  std::vector<engine::TransformRef> queuePositions;  // spot 0 is at the counter
  std::vector<engine::TransformRef> itemPlacementPositions;
  std::vector<std::pair<engine::Ref<StoreNPCController>, std::vector<engine::Ref<Item>>>> npcBills;
  std::deque<engine::Ref<StoreNPCController>> customerQueue;
  int indexOfQueue = 0;
  std::vector<engine::Ref<Item>> itemOnCounter;
  engine::Ref<StoreNPCController> currentCustomer;
  engine::Ref<engine::SceneObject> bagModel;
  engine::Ref<engine::SceneObject> pickitemArrow;

  // Null, with a warning, outside the spots.
  engine::Transform* GetQueueTransform(int index) const;
  glm::vec3 GetQueuePosition(int index) const;
  // The customer that owns the marker joins the queue.
  void CustomerEnterQueue(engine::Transform& customerMarker);
  void CheckForItemOutline();
  void AddItemToNPCBill(Item& item, StoreNPCController& customer);
  // The items a customer has laid on the counter; empty when none.
  const std::vector<engine::Ref<Item>>* BillOf(const StoreNPCController& customer) const;
  void UpdateQueuePositions();
  void CustomerLeaveQueue();
};

}  // namespace game
