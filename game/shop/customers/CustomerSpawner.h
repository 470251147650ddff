#pragma once
// Brings customers into the shop while it is open, keeps their number under
// the limit, and sends the card-playing companions in.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RunState.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Template.h"
#include "engine/core/TransformRef.h"

namespace game {

class StoreNPCController;

// CustomerSpawner::Instance is the live spawner; null when the scene has none.
class CustomerSpawner : public engine::Component, public engine::SingleInstance<CustomerSpawner> {
 public:
  static inline engine::RunValue<int> maxCustomers{5};

  std::vector<engine::Template> customerPrefabs;
  std::vector<engine::Template> companionPrefabs;
  engine::TransformRef spawnPoint;
  engine::TransformRef exitPoint;
  float spawnInterval = 5.0f;
  int currentCustomerCount = 0;
  bool isSpawning = false;
  int totalDestroyCustomer = 0;
  int previousCustomerIndex = 0;

  void OnCreate() override;
  void OnDestroy() override;

  void StartSpawning();
  void StopSpawning();
  void SpawnCompanionCustomer(StoreNPCController& customer);
  void CustomerLeftStore();
  void ResetAndStartSpawning();
  void IncrementDestroyedCustomerCount();
  void SpawnNewCustomer();

  // Spawning routines currently running (several can overlap after departures).
  int runningRoutineCount() const;

 private:
  engine::Routine SpawnRoutine();
  std::vector<engine::RoutineHandle> routines_;
};

}  // namespace game
