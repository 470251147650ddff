/*
 * Answers seating questions by scanning the seats on each call, skipping empty references, so
 * there is no separate count to keep in step.
 */
#include "game/shop/tables/Table.h"

#include "engine/core/SceneObject.h"
#include "game/shop/tables/Seat.h"

namespace game {

bool Table::HasAvailableSeats() const {
  return GetAvailableSeat() != nullptr;
}

// One taken seat makes the whole table unavailable, although GetAvailableSeat may still find a
// free one beside it.
bool Table::IsTableAvailable() const {
  for (const auto& s : seats)
    if (s && s->IsOccupied) return false;
  return true;
}

Seat* Table::GetAvailableSeat() const {
  for (const auto& s : seats)
    if (s && !s->IsOccupied) return s.get();
  return nullptr;
}

void Table::MakeReadyToPlay(bool ready) {
  if (cards) cards->SetActive(ready);
  isReadyToPlay = ready;
}

void Table::MakeTableAvailable() {
  // The companion stays recorded; only the seats are freed.
  for (auto& s : seats)
    if (s) s->Vacate();
}

}  // namespace game
