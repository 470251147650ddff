/*
 * Seats a customer or a companion by storing the reference, marking the seat occupied and moving
 * the sitter there at once.
 */
#include "game/shop/tables/Seat.h"

#include "game/shop/customers/StoreNPCCompanion.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/tables/Table.h"

namespace game {

namespace {

// Without a sitting position the sitter lands on the seat's own position. Only the position is set
// here, not the facing.
void PutOn(engine::Transform& sitter, const engine::TransformRef& place, const engine::Transform& seat) {
  sitter.SetPosition(place ? place->position() : seat.position());
}

}  // namespace

void Seat::Occupy(StoreNPCController& customer) {
  CurrentNPC = customer;
  IsOccupied = true;
  PutOn(customer.transform(), sittingPosition, transform());
}

void Seat::Occupy(StoreNPCCompanion& companion) {
  CurrentNPCCompanion = companion;
  IsOccupied = true;
  PutOn(companion.transform(), sittingPosition, transform());
}

void Seat::Vacate() {
  CurrentNPC.reset();
  IsOccupied = false;
}

}  // namespace game
