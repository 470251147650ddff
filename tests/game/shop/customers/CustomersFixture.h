#pragma once
// The real shop scene with its spawner, counter queue and tables, and helpers
// to stock racks and send customers in one at a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/customers/StoreNPCCompanion.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/RackManager.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/ordering/ShopManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/shop/ShopParts.h"
#include "scenes/shop/ShopScene.h"
#include "scenes/shop/StockTemplates.h"
#include "tests/game/shop/PlayerDriver.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

class CustomersFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world = StartShop();
    spawner = CustomerSpawner::Instance;
    ASSERT_NE(spawner, nullptr);
    counter = scene().FindObjectOfType<CounterManager>(true);
    ASSERT_NE(counter, nullptr);
  }

  engine::Scene& scene() { return world->scene(); }

  RackManager& Rack(int number) {
    RackManager* rack = scene().Find("Rack " + std::to_string(number))->GetComponentInChildren<RackManager>();
    EXPECT_NE(rack, nullptr);
    return *rack;
  }

  // Sends every customer to this one rack.
  void OnlyRack(int number) { ShopRacks::Instance->rackManagers = {engine::Ref<RackManager>(Rack(number))}; }

  void Stock(Shelf& shelf, int count, ItemType type = ItemType::BasicPack) {
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& o = scene().Spawn(scenes::shop::ItemTemplate(type), {0, 1, 0});
      world->Step();
      shelf.AddItem(*o.GetComponent<Item>());
    }
    world->Advance(0.6f);  // the items settle on their points
  }

  // A customer of this kind at the spawn point, as the spawner makes them.
  StoreNPCController& SendCustomer(
      StoreNPCController::BuyerKind kind = StoreNPCController::BuyerKind::Packs) {
    engine::SceneObject& o = scene().Spawn(CustomerTemplate(kind), spawner->spawnPoint->position(),
                                           spawner->spawnPoint->rotation());
    ++spawner->currentCustomerCount;
    world->Step();
    return *o.GetComponent<StoreNPCController>();
  }

  // The scene's customer template, fixed to one kind of buyer.
  static engine::Template CustomerTemplate(StoreNPCController::BuyerKind kind, int variant = 0) {
    engine::Template base = scenes::shop::ShopCustomerTemplate(variant);
    return {base.name, [base, kind](engine::SceneObject& root) {
              base.build(root);
              root.GetComponent<StoreNPCController>()->buyerKind = kind;
            }};
  }

  std::vector<StoreNPCController*> Customers() { return scene().FindObjectsOfType<StoreNPCController>(); }
  std::vector<StoreNPCCompanion*> Companions() { return scene().FindObjectsOfType<StoreNPCCompanion>(); }

  bool IsQueued(const StoreNPCController& c) { return c.isSetToQueue && !c.counterQueue.empty(); }

  std::unique_ptr<engine::testing::TestWorld> world;
  CustomerSpawner* spawner = nullptr;
  CounterManager* counter = nullptr;
};

}  // namespace game::testing
