/*
 * Chooses where customers go and which shelf they take from. ShopRacks gathers the racks on
 * creation and draws one at random, and the rack then offers a stocked shelf. A shelf claimed
 * through GetAvailableShelf stays claimed until SetAvailability(true) is called on it.
 */
#include "game/shop/floor/RackManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Shape.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/floor/Shelf.h"

namespace game {

void RackManager::OnStart() {
  for (auto& s : shelves)
    if (s) s->SetAvailability(true);
}

void RackManager::OnTriggerEnter(engine::Shape& other) {
  if (!other.object().CompareTag("NPC")) return;
  if (StoreNPCController* customer = StoreNPCController::FromShape(other)) customer->CheckRackForItems();
}

// Empty and claimed shelves are passed over without being changed: with the first empty, the
// second claimed and the third stocked, the third is claimed and returned.
Shelf* RackManager::GetAvailableShelf() {
  for (auto& s : shelves) {
    if (s && s->HasItem() && s->IsAvailable()) {
      s->SetAvailability(false);
      return s.get();
    }
  }
  return nullptr;
}

Shelf* RackManager::GetOnlyShelf() {
  for (auto& s : shelves)
    if (s && s->HasItem()) return s.get();
  return nullptr;
}

namespace {

// A random entry, but not the one handed out last time when there is a choice.
template <typename T>
T* PickAvoidingLast(std::vector<engine::Ref<T>>& list, engine::Ref<T>& last) {
  // Dead entries leave the caller's own list for good, so the index below cannot land on one.
  std::erase_if(list, [](const engine::Ref<T>& r) { return !r; });
  if (list.empty()) return nullptr;
  int index = engine::Random::Range(0, static_cast<int>(list.size()));
  // With three entries and the last pick at index 2, drawing 2 again gives (2 + 1) % 3 = 0. A
  // single entry gives (0 + 1) % 1 = 0 and is simply repeated.
  if (list[index] == last) index = (index + 1) % static_cast<int>(list.size());
  last = list[index];
  return list[index].get();
}

}  // namespace

void ShopRacks::OnCreate() {
  if (!ClaimInstance(this, engine::Duplicate::RemoveObject)) return;
  for (RackManager* rack : scene().FindObjectsOfType<RackManager>(true)) rackManagers.emplace_back(rack);
}

void ShopRacks::OnDestroy() { ReleaseInstance(this); }

RackManager* ShopRacks::GetRandomRack() {
  RackManager* rack = PickAvoidingLast(rackManagers, lastReturnedRackManager);
  if (!rack) engine::Log::Error("No RackManager instances found.");
  return rack;
}

TableManager* ShopRacks::GetRandomTable() { return PickAvoidingLast(tableManagers, lastReturnedTableManager); }

}  // namespace game
