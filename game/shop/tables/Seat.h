#pragma once
// A seat at a card-play table. Walkers head for the seat's own position and
// facing; once there they are put on the sitting position.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformRef.h"

namespace game {

class StoreNPCController;
class StoreNPCCompanion;

class Seat : public engine::Component {
 public:
  engine::TransformRef sittingPosition;
  engine::Ref<StoreNPCController> CurrentNPC;
  engine::Ref<StoreNPCCompanion> CurrentNPCCompanion;
  bool IsOccupied = false;

  void Occupy(StoreNPCController& customer);
  void Occupy(StoreNPCCompanion& companion);
  void Vacate();
};

}  // namespace game
