// One frame of the shop with customers walking in, taking stock and queueing:
// physics, navigation, components and routines, no rendering.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/RackManager.h"
#include "game/shop/floor/Shelf.h"
#include "scenes/SceneRegistry.h"
#include "scenes/shop/ShopScene.h"
#include "scenes/shop/StockTemplates.h"
#include "tests/support/TestWorld.h"

namespace {

// The shop with every rack shelf stocked and `customers` customers let in
// quickly, already on their way.
std::unique_ptr<engine::testing::TestWorld> BusyShop(int customers) {
  scenes::RegisterAll();
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::testing::TestWorld::Options options;
  options.scene = scenes::kShopScene;
  auto world = std::make_unique<engine::testing::TestWorld>(options);
  world->Step(2);
  engine::Scene& scene = world->scene();
  for (game::RackManager* rack : scene.FindObjectsOfType<game::RackManager>())
    for (auto& shelf : rack->shelves)
      for (int i = 0; i < 12; ++i) {
        engine::SceneObject& o =
            scene.Spawn(scenes::shop::ItemTemplate(game::ItemType::BasicPack), {0, 1, 0});
        world->Step();
        shelf->AddItem(*o.GetComponent<game::Item>());
      }
  world->Advance(1.0f);
  game::CustomerSpawner::maxCustomers = customers;
  game::CustomerSpawner* spawner = game::CustomerSpawner::Instance;
  spawner->spawnInterval = 0.1f;
  spawner->StartSpawning();
  world->Advance(0.1f * customers + 0.5f);
  return world;
}

void ShopFrames(benchmark::State& state) {
  auto world = BusyShop(static_cast<int>(state.range(0)));
  for (auto _ : state) world->Step();
  state.counters["customers"] = game::CustomerSpawner::Instance->currentCustomerCount;
}

// Ten game minutes of a full shop nobody serves: the queue fills, the rest
// wait where they picked or leave. `stuck` counts the customers the 20 s
// safety net had to put back on their way.
void ShopTenMinutes(benchmark::State& state) {
  auto world = BusyShop(static_cast<int>(state.range(0)));
  world->log().Clear();
  for (auto _ : state) world->Step();
  state.counters["customers"] = game::CustomerSpawner::Instance->currentCustomerCount;
  int stuck = 0;
  for (const auto& line : world->log().Lines())
    if (line.text.find("made no progress") != std::string::npos) ++stuck;
  state.counters["stuck"] = stuck;
}

}  // namespace

// 1200 frames = the 20 s in which they walk in, pick and queue.
BENCHMARK(ShopFrames)
    ->Name("BM_ShopFrameWithCustomers")
    ->Arg(0)
    ->Arg(5)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

// 36000 frames = 10 game minutes.
BENCHMARK(ShopTenMinutes)
    ->Name("BM_ShopTenMinutesWithCustomers")
    ->Arg(100)
    ->Iterations(36000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
