// Opening "My cards" with a large collection: one press of the HUD's button
// and the frame that draws it (layout included), and what the open screen
// adds to the process's resident memory.
//   ./build/bench/bench_cards_collection
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "game/catalogue/CardCatalogue.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/cards/CardCollectionDisplay.h"
#include "game/shop/hud/ShopHud.h"
#include "scenes/SceneRegistry.h"
#include "scenes/shop/ShopScene.h"
#include "tests/support/TestWorld.h"

namespace {

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_OpenMyCards(benchmark::State& state) {
  scenes::RegisterAll();
  engine::testing::TestWorld::Options options;
  options.scene = scenes::kShopScene;
  options.dataDir = engine::testing::MakeTempFolder("pp-bench-cards");
  {
    // The collection is stored before the shop starts, as a player's would be.
    engine::testing::TestWorld first(options);
    const auto& catalogue = game::CardCatalogue::Cards();
    std::vector<game::CardRef> cards;
    cards.reserve(static_cast<size_t>(state.range(0)));
    for (int64_t i = 0; i < state.range(0); ++i)
      cards.push_back(catalogue[static_cast<size_t>(i) % catalogue.size()]);
    engine::Store().SetString(game::PlayerPrefManager::PurchasedCardsKey,
                              game::PlayerPrefManager::EncodeCards(cards));
  }
  engine::testing::TestWorld world(options);
  world.Step(2);
  auto* button = engine::ui::Find<engine::ui::Button>(world.scene(), "HUD/Gameplay/Cards");
  auto& display =
      *game::ShopHud::Instance->cardCollectionDisplay->GetComponent<game::CardCollectionDisplay>();
  // The collection is read on the first look; keep that out of the figures.
  (void)game::PlayerPrefManager::GetPurchasedCards();
  double grown = 0;
  for (auto _ : state) {
    const double before = ResidentMegabytes();
    button->Press();
    world.Step();
    state.PauseTiming();
    grown = std::max(grown, ResidentMegabytes() - before);
    display.CloseShowCaseDisplay();
    world.Step();
    state.ResumeTiming();
  }
  state.counters["tiles"] = display.tileCount();
  state.counters["cards"] = static_cast<double>(display.shownCards().size());
  state.counters["rssGrowthMB"] = grown;
  std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_OpenMyCards)->Arg(10'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
