#pragma once
// A display table: a station with card slots. Card buyers walk to its stand
// and its trigger volume starts their visit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformRef.h"

namespace engine {
class Shape;
}

namespace game {

class TableSlot;

class TableManager : public engine::Component {
 public:
  engine::TransformRef tablePosition;
  std::vector<engine::Ref<TableSlot>> tableSlots;
  bool isAvailable = true;

  void OnStart() override;
  void OnTriggerEnter(engine::Shape& other) override;

  // The first slot with a card placed on it.
  TableSlot* GetAvailableSlot() const;
  // The first slot whose card is still there.
  TableSlot* GetOnlyTableSlot() const;
  bool IsAvailable() const { return isAvailable; }
  void SetAvailability(bool available) { isAvailable = available; }
};

}  // namespace game
