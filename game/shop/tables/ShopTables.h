#pragma once
// Every card-play table of the shop; picks one for each new customer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

namespace game {

class Table;

class ShopTables : public engine::Component, public engine::SingleInstance<ShopTables> {
 public:
  std::vector<engine::Ref<Table>> tables;
  engine::Ref<Table> lastReturnedTable;

  void OnCreate() override;
  void OnDestroy() override;

  // A table with seats and none taken, drawn uniformly; null when none.
  Table* GetRandomTableWithAvailableSeats();
  Table* GetRandomTable();
};

}  // namespace game
