// What keeping the world costs the main loop: one save (gathering the world
// and handing it to the store's writer) of a full shop (every shelf stocked,
// 20 boxes, 8 table cards) and of a built lot, and a look that finds nothing
// changed. Times are the main thread's, over many saves; the writing itself
// is the writer thread's.
//
//   build/bench/bench_keeping [--saves 1000]
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/headless/HeadlessWorld.h"
#include "engine/services/KeyValueStore.h"
#include "game/catalogue/CardCatalogue.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/ShopKeeper.h"
#include "game/shop/ShopWorld.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/Shelf.h"
#include "game/studio/construction/StudioKeeper.h"
#include "scenes/SceneRegistry.h"
#include "scenes/shop/ShopScene.h"
#include "scenes/studio/StudioScene.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
  double median = 0, p99 = 0, max = 0;
};

Figures Of(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  Figures f;
  f.median = ms[ms.size() / 2];
  f.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  f.max = ms.back();
  return f;
}

template <typename Fn>
std::vector<double> Time(int n, engine::HeadlessWorld& world, Fn&& fn) {
  std::vector<double> ms;
  for (int i = 0; i < n; ++i) {
    const auto start = Clock::now();
    fn(i);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    world.Step();  // the frame goes on, as in play; the writer writes meanwhile
  }
  return ms;
}

void Print(const char* what, const Figures& f) {
  fmt::print("{:<44} median {:.3f} ms   p99 {:.3f} ms   max {:.3f} ms\n", what, f.median, f.p99, f.max);
}

}  // namespace

int main(int argc, char** argv) {
  int saves = 1000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--saves") saves = std::max(10, std::atoi(argv[i + 1]));
  scenes::RegisterAll();

  // A full shop, written as kept and brought back by the scene.
  {
    engine::HeadlessWorld::Options options;
    engine::HeadlessWorld world(options);
    engine::Store().SetInt("ShopTutorial", 1);
    world.LoadScene(scenes::kShopScene);  // the card catalogue comes with the shop
    world.Step(2);
    game::ShopWorld full;
    for (int rack = 1; rack <= 3; ++rack)
      for (int shelf = 1; shelf <= 4; ++shelf)
        full.shelves.push_back({fmt::format("Rack {}/Shelf {}", rack, shelf), game::ItemType::BasicPack,
                                std::vector<int64_t>(12, 220)});
    for (int b = 0; b < 20; ++b)
      full.boxes.push_back({game::ItemType::RarePack,
                            {-4.0f + 0.8f * (b % 10), 0.02f, -3.0f + 1.0f * (b / 10)},
                            0,
                            false,
                            std::vector<int64_t>(12, -1)});
    for (int t = 1; t <= 2; ++t)
      for (int s = 1; s <= 4; ++s) {
        const game::CardRef card = game::CardCatalogue::Cards().at(static_cast<size_t>((t - 1) * 4 + s));
        game::PlayerPrefManager::AddPurchasedCard(card);
        full.tableCards.push_back({fmt::format("Display Table {}/Slot {}", t, s), card->id, 150});
      }
    full.kindPrices[1] = 220;
    world.LoadScene("Menu");
    world.Step(2);
    engine::Store().SubmitBatch({game::ShopWorldTables(full), {}});
    engine::Store().WaitForWrites();
    world.LoadScene(scenes::kShopScene);
    world.Step(4);
    game::ShopKeeper& keeper = *world.scene().FindObjectOfType<game::ShopKeeper>();
    const game::ShopWorld now = keeper.GatherShop();
    int items = 0;
    for (const auto& s : now.shelves) items += static_cast<int>(s.sellCents.size());
    fmt::print("full shop: {} items on shelves, {} boxes, {} table cards\n", items, now.boxes.size(),
               now.tableCards.size());
    game::Shelf* shelf = world.scene().Find("Rack 1/Shelf 1")->GetComponent<game::Shelf>();
    Print("shop: a save after a change", Of(Time(saves, world, [&](int i) {
            shelf->itemStack.front()->sellPrice = game::Money::Cents(200 + i % 50);
            keeper.SaveNow();
          })));
    Print("shop: a look with nothing changed", Of(Time(saves, world, [&](int) { keeper.SaveNow(); })));
  }

  // A built lot.
  {
    engine::HeadlessWorld::Options options;
    engine::HeadlessWorld world(options);
    engine::Store().SetInt("Tutorial", 1);
    game::StudioWorld built;
    built.laborCandidates = 0;
    built.buildings.assign(5, {2, 3, 30, 0});
    engine::Store().SubmitBatch({game::StudioWorldTables(built), {}});
    engine::Store().WaitForWrites();
    world.LoadScene(scenes::kStudioScene);
    world.Step(4);
    game::StudioKeeper& keeper = *world.scene().FindObjectOfType<game::StudioKeeper>();
    Print("studio: a save after a key write", Of(Time(saves, world, [&](int i) {
            engine::Store().SetInt("BenchTick", i);
            keeper.SaveNow();
          })));
    Print("studio: a look with nothing changed", Of(Time(saves, world, [&](int) { keeper.SaveNow(); })));
  }
  return 0;
}
