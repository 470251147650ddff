#include "game/shop/customers/CustomerSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace game {

void CustomerSpawner::OnCreate() { ClaimInstance(this, engine::Duplicate::RemoveObject); }

void CustomerSpawner::OnDestroy() { ReleaseInstance(this); }

int CustomerSpawner::runningRoutineCount() const {
  return static_cast<int>(std::count_if(routines_.begin(), routines_.end(),
                                        [](const engine::RoutineHandle& h) { return h.IsRunning(); }));
}

void CustomerSpawner::StartSpawning() {
  engine::Log::Info("StartSpawn");
  if (isSpawning) return;
  isSpawning = true;
  std::erase_if(routines_, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
  routines_.push_back(StartRoutine(SpawnRoutine()));
}

void CustomerSpawner::StopSpawning() {
  isSpawning = false;
  for (auto& h : routines_) StopRoutine(h);
  routines_.clear();
}

void CustomerSpawner::SpawnCompanionCustomer(StoreNPCController& customer) { (void)customer; }

void CustomerSpawner::CustomerLeftStore() {
  if (currentCustomerCount > 0) --currentCustomerCount;
  if (isSpawning && currentCustomerCount < maxCustomers) {
    std::erase_if(routines_, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    routines_.push_back(StartRoutine(SpawnRoutine()));
  }
}

void CustomerSpawner::ResetAndStartSpawning() {
  engine::Log::Info("ResetAndStartSpawning2");
  StopSpawning();
  if (totalDestroyCustomer > 4) {
    engine::Log::Info("ResetAndStartSpawning3");
    currentCustomerCount = 0;
    totalDestroyCustomer = 0;
  }
  StartSpawning();
}

void CustomerSpawner::IncrementDestroyedCustomerCount() {
  ++totalDestroyCustomer;
  if (totalDestroyCustomer > 4) {
    engine::Log::Info("asdasd");
    ResetAndStartSpawning();
  }
}

void CustomerSpawner::SpawnNewCustomer() {
  if (currentCustomerCount < maxCustomers && !customerPrefabs.empty()) {
    const int count = static_cast<int>(customerPrefabs.size());
    int index = engine::Random::Range(0, count);
    if (index == previousCustomerIndex) index = engine::Random::Range(0, count);
    previousCustomerIndex = index;
    glm::vec3 position = spawnPoint ? spawnPoint->position() : glm::vec3(0.0f);
    glm::quat rotation = spawnPoint ? spawnPoint->rotation() : glm::quat(1, 0, 0, 0);
    scene().Spawn(customerPrefabs[index], position, rotation);
    ++currentCustomerCount;
  } else {
    StopSpawning();
  }
}

engine::Routine CustomerSpawner::SpawnRoutine() {
  while (isSpawning && currentCustomerCount < maxCustomers) {
    SpawnNewCustomer();
    co_await engine::Seconds{spawnInterval};
  }
}

}  // namespace game
