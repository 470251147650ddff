/*
 * Readies the slots of a display table and starts a customer's visit when one enters its trigger.
 * Slot lookups scan in list order, so the earliest match wins.
 */
#include "game/shop/tables/TableManager.h"

#include "engine/physics/Shape.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/tables/TableSlot.h"

namespace game {

void TableManager::OnStart() {
  // The station sits on its table; the table's slots are its own.
  if (tableSlots.empty() && transform().parent())
    for (TableSlot* slot : transform().parent()->object().GetComponentsInChildren<TableSlot>(true))
      tableSlots.emplace_back(slot);
  // Each slot starts out free, which also hides its price tag until a card is placed.
  for (auto& s : tableSlots)
    if (s) s->SetAvailability(true);
}

void TableManager::OnTriggerEnter(engine::Shape& other) {
  StoreNPCController* customer = StoreNPCController::FromShape(other);
  if (!customer) return;
  isAvailable = false;
  customer->CheckTableForItems();
}

// A taken slot counts here even when its card no longer has an item; GetOnlyTableSlot skips such a
// slot.
TableSlot* TableManager::GetAvailableSlot() const {
  for (const auto& s : tableSlots)
    if (s && !s->IsAvailable()) return s.get();
  return nullptr;
}

TableSlot* TableManager::GetOnlyTableSlot() const {
  for (const auto& s : tableSlots)
    if (s && s->HasItem()) return s.get();
  return nullptr;
}

}  // namespace game
