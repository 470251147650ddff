#pragma once
// Racks and the registry customers are sent from.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/TransformRef.h"

namespace engine {
class Shape;
}

namespace game {

class Shelf;
class TableManager;

class RackManager : public engine::Component {
 public:
  engine::TransformRef rackPosition;
  std::vector<engine::Ref<Shelf>> shelves;

  void OnStart() override;
  void OnTriggerEnter(engine::Shape& other) override;

  // The first stocked, unclaimed shelf, claimed for the caller.
  Shelf* GetAvailableShelf();
  // The first stocked shelf, claimed or not.
  Shelf* GetOnlyShelf();
};

class ShopRacks : public engine::Component, public engine::SingleInstance<ShopRacks> {
 public:
  std::vector<engine::Ref<RackManager>> rackManagers;
  std::vector<engine::Ref<TableManager>> tableManagers;
  engine::Ref<RackManager> lastReturnedRackManager;
  engine::Ref<TableManager> lastReturnedTableManager;

  void OnCreate() override;
  void OnDestroy() override;

  RackManager* GetRandomRack();
  TableManager* GetRandomTable();
};

}  // namespace game
