/*
 * Gathers the scene's tables once at creation and draws random ones from that list. One draw
 * accepts only wholly free tables; the other takes any table but avoids giving the same one twice
 * running.
 */
#include "game/shop/tables/ShopTables.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/shop/tables/Table.h"

namespace game {

void ShopTables::OnCreate() {
  // The early return keeps a duplicate from claiming the instance or filling its list.
  if (Instance && Instance != this) {
    engine::Log::Warning("Duplicate instance of ShopTables found. Destroying this one.");
    scene().Destroy(object());
    return;
  }
  ClaimInstance(this, engine::Duplicate::RemoveObject);
  for (Table* t : scene().FindObjectsOfType<Table>(true)) tables.emplace_back(t);
}

void ShopTables::OnDestroy() {
  ReleaseInstance(this);
}

Table* ShopTables::GetRandomTableWithAvailableSeats() {
  std::vector<Table*> candidates;
  for (auto& t : tables)
    if (t && t->IsTableAvailable() && t->HasAvailableSeats()) candidates.push_back(t.get());
  if (candidates.empty()) return nullptr;
  return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

Table* ShopTables::GetRandomTable() {
  std::erase_if(tables, [](const engine::Ref<Table>& t) { return !t; });
  if (tables.empty()) {
    engine::Log::Error("No Table instances found.");
    return nullptr;
  }
  const int count = static_cast<int>(tables.size());
  int index = engine::Random::Range(0, count);
  // A repeat moves on to the next table and wraps at the end: with 3 tables, index 2 becomes 0. A
  // lone table is simply returned again.
  if (tables[index] == lastReturnedTable) index = (index + 1) % count;
  lastReturnedTable = tables[index];
  return tables[index].get();
}

}  // namespace game
