#pragma once
// A card-play table: a customer who has paid sits here with a companion for a
// game of cards.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Seat;

class Table : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> cards;
  std::vector<engine::Ref<Seat>> seats;
  bool isReadyToPlay = false;

  bool HasAvailableSeats() const;
  // No seat taken (a table without seats counts as available).
  bool IsTableAvailable() const;
  Seat* GetAvailableSeat() const;
  void MakeReadyToPlay(bool ready);
  void MakeTableAvailable();
};

}  // namespace game
