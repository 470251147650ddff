#pragma once
// The trigger volumes on the shop floor that act on customers: a queue spot
// stops them, the counter makes them lay out their items, the leave volume
// removes them. Companions and the player pass through.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Shape;
}

namespace game {

class CounterManager;
class StoreNPCController;

class CounterQueueTrigger : public engine::Component {
 public:
  engine::Ref<StoreNPCController> currentNPC;
  // The queue spot this volume stands on; it stops only the customer sent to
  // that spot (-1: whoever comes). One stopped on another customer's spot
  // would wait there for good, away from the counter.
  int spotIndex = -1;
  void OnTriggerEnter(engine::Shape& other) override;
};

class CashOutOnCounter : public engine::Component {
 public:
  engine::Ref<CounterManager> counterManager;
  engine::Ref<StoreNPCController> currentNPC;
  void OnTriggerEnter(engine::Shape& other) override;
  void OnTriggerExit(engine::Shape& other) override;
};

class LeavePosition : public engine::Component {
 public:
  engine::Ref<StoreNPCController> currentNPC;
  void OnTriggerEnter(engine::Shape& other) override;
};

}  // namespace game
