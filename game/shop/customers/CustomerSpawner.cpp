/*
 * Fills the shop one customer at a time from a timed routine and keeps currentCustomerCount below
 * maxCustomers. The routine ends by itself when the shop is full, while isSpawning stays true, so
 * CustomerLeftStore can start a new one. Starting and stopping also open and close the shop
 * through ShopManager.
 */
#include "game/shop/customers/CustomerSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/shop/customers/StoreNPCCompanion.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/ordering/ShopManager.h"
#include "game/shop/tables/Table.h"

namespace game {

namespace {

// The spawner writes the shop's state and turns the door's plate with it
// (only when that changes: an open shop starting up stays as it stands).
void ShowShopOpen(bool open) {
  if (ShopManager::isShopOpen == open) return;
  ShopManager::isShopOpen = open;
  if (ShopManager::Instance) ShopManager::Instance->UpdatePlateRotationWithTween();
}

}  // namespace

void CustomerSpawner::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void CustomerSpawner::OnDestroy() {
  ReleaseInstance(this);
}

int CustomerSpawner::runningRoutineCount() const {
  return static_cast<int>(std::count_if(routines_.begin(), routines_.end(),
                                        [](const engine::RoutineHandle& h) { return h.IsRunning(); }));
}

void CustomerSpawner::StartSpawning() {
  engine::Log::Info("StartSpawn");
  if (isSpawning) return;
  ShowShopOpen(true);
  // Set before the routine starts, because its loop runs only while this is true.
  isSpawning = true;
  // Drops the handles of finished routines, so the list holds just those that StopSpawning still
  // has to stop.
  std::erase_if(routines_, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
  routines_.push_back(StartRoutine(SpawnRoutine()));
}

void CustomerSpawner::StopSpawning() {
  ShowShopOpen(false);
  isSpawning = false;
  for (auto& h : routines_) StopRoutine(h);
  routines_.clear();
}

void CustomerSpawner::SpawnCompanionCustomer(StoreNPCController& customer) {
  if (companionPrefabs.empty()) {
    engine::Log::Warning("No companion to play with {}", customer.object().name);
    return;
  }
  const int index = engine::Random::Range(0, static_cast<int>(companionPrefabs.size()));
  // Without a spawn point the companion appears at the world origin, unrotated.
  glm::vec3 position = spawnPoint ? spawnPoint->position() : glm::vec3(0.0f);
  glm::quat rotation = spawnPoint ? spawnPoint->rotation() : glm::quat(1, 0, 0, 0);
  engine::SceneObject& o = scene().Spawn(companionPrefabs[index], position, rotation);
  StoreNPCCompanion* companion = o.GetComponent<StoreNPCCompanion>();
  if (!companion) {
    engine::Log::Warning("Companion template {} has no companion", companionPrefabs[index].name);
    return;
  }
  customer.storeNPCCompanion = companion;
  // The companion gets the customer's current table, so that table has to be chosen before this
  // call.
  companion->SetTargetTable(customer.targetTable.get());
}

void CustomerSpawner::CustomerLeftStore() {
  // Held at zero, since a reset may have cleared the count while customers were still inside.
  if (currentCustomerCount > 0) --currentCustomerCount;
  if (isSpawning && currentCustomerCount < maxCustomers) {
    std::erase_if(routines_, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    routines_.push_back(StartRoutine(SpawnRoutine()));
  }
}

void CustomerSpawner::ResetAndStartSpawning() {
  // Tested before StopSpawning, which itself marks the shop closed; a shop the player has closed
  // is not reopened here.
  if (!ShopManager::isShopOpen) {
    engine::Log::Info("ShopManager.isShopOpen");
    return;
  }
  engine::Log::Info("ResetAndStartSpawning2");
  StopSpawning();
  if (totalDestroyCustomer > 4) {
    engine::Log::Info("ResetAndStartSpawning3");
    // After five departures the count starts again from zero, whatever it had come to.
    currentCustomerCount = 0;
    totalDestroyCustomer = 0;
  }
  StartSpawning();
}

void CustomerSpawner::IncrementDestroyedCustomerCount() {
  ++totalDestroyCustomer;
  // The fifth departure triggers the reset. With the shop closed the tally is kept, and the next
  // departure tries again.
  if (totalDestroyCustomer > 4) {
    engine::Log::Info("asdasd");
    ResetAndStartSpawning();
  }
}

void CustomerSpawner::SpawnNewCustomer() {
  if (currentCustomerCount < maxCustomers && !customerPrefabs.empty()) {
    const int count = static_cast<int>(customerPrefabs.size());
    int index = engine::Random::Range(0, count);
    // One redraw makes a repeat rare but not impossible: with 4 templates the chance falls from 1
    // in 4 to 1 in 16.
    if (index == previousCustomerIndex) index = engine::Random::Range(0, count);
    previousCustomerIndex = index;
    glm::vec3 position = spawnPoint ? spawnPoint->position() : glm::vec3(0.0f);
    glm::quat rotation = spawnPoint ? spawnPoint->rotation() : glm::quat(1, 0, 0, 0);
    engine::SceneObject& o = scene().Spawn(customerPrefabs[index], position, rotation);
    if (auto* customer = o.GetComponent<StoreNPCController>()) customer->startDestination = exitPoint;
    ++currentCustomerCount;
  } else {
    // Called from the routine, this is reached only when there are no templates, as the loop has
    // already checked the limit.
    StopSpawning();
  }
}

engine::Routine CustomerSpawner::SpawnRoutine() {
  // Checked again after each wait, so customers who came or left meanwhile count.
  while (isSpawning && currentCustomerCount < maxCustomers) {
    SpawnNewCustomer();
    co_await engine::Seconds{spawnInterval};
  }
}

}  // namespace game
