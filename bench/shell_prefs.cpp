// AddPurchasedCard with 10 000 cards already in the collection: the whole list
// is encoded and written to the store (one committed, synced write) per call.
// Also the encoding alone, and reading the collection back.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/KeyValueStore.h"
#include "game/catalogue/CardCatalogue.h"
#include "game/shell/PlayerPrefManager.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr int kCollection = 10'000;

std::vector<game::CardRef> MakeCatalogue() {
  std::vector<game::CardRef> cards;
  for (int i = 0; i < 120; ++i) {
    auto card = std::make_shared<game::CardData>();
    card->id = "card-" + std::to_string(i) + "-5f3c1a9e";
    card->cardName = "Card " + std::to_string(i);
    cards.push_back(card);
  }
  return cards;
}

std::vector<game::CardRef> MakeCollection(const std::vector<game::CardRef>& catalogue) {
  std::vector<game::CardRef> list;
  for (int i = 0; i < kCollection; ++i) list.push_back(catalogue[(i * 7) % catalogue.size()]);
  return list;
}

void BM_AddPurchasedCardTo10000(benchmark::State& state) {
  engine::testing::TestWorld world;
  auto catalogue = MakeCatalogue();
  game::CardCatalogue::Set(catalogue);
  engine::Store().SetString(game::PlayerPrefManager::PurchasedCardsKey,
                            game::PlayerPrefManager::EncodeCards(MakeCollection(catalogue)));
  // The first change of a run reads the stored collection; keep that out of the timing.
  game::PlayerPrefManager::RemovePurchasedCard(catalogue[0]);
  game::PlayerPrefManager::AddPurchasedCard(catalogue[0]);
  for (auto _ : state) {
    game::PlayerPrefManager::AddPurchasedCard(catalogue[3]);
    state.PauseTiming();
    game::PlayerPrefManager::RemovePurchasedCard(catalogue[3]);
    state.ResumeTiming();
  }
  state.counters["cards"] = static_cast<double>(game::PlayerPrefManager::GetPurchasedCards().size());
  game::CardCatalogue::Set({});
}
BENCHMARK(BM_AddPurchasedCardTo10000)->Unit(benchmark::kMillisecond);

// The store's share of the above: one synced write of the same text.
void BM_StoreWriteOf10000Cards(benchmark::State& state) {
  engine::testing::TestWorld world;
  const std::string text = game::PlayerPrefManager::EncodeCards(MakeCollection(MakeCatalogue()));
  for (auto _ : state) engine::Store().SetString(game::PlayerPrefManager::PurchasedCardsKey, text);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_StoreWriteOf10000Cards)->Unit(benchmark::kMillisecond);

void BM_EncodeCards10000(benchmark::State& state) {
  auto catalogue = MakeCatalogue();
  auto list = MakeCollection(catalogue);
  for (auto _ : state) benchmark::DoNotOptimize(game::PlayerPrefManager::EncodeCards(list));
}
BENCHMARK(BM_EncodeCards10000)->Unit(benchmark::kMillisecond);

void BM_GetPurchasedCards10000(benchmark::State& state) {
  engine::testing::TestWorld world;
  auto catalogue = MakeCatalogue();
  game::CardCatalogue::Set(catalogue);
  engine::Store().SetString(game::PlayerPrefManager::PurchasedCardsKey,
                            game::PlayerPrefManager::EncodeCards(MakeCollection(catalogue)));
  for (auto _ : state) benchmark::DoNotOptimize(game::PlayerPrefManager::GetPurchasedCards());
  game::CardCatalogue::Set({});
}
BENCHMARK(BM_GetPurchasedCards10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
