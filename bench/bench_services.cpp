// The store's write cost (every write commits and syncs), its reads, and the
// start-up cost of synthesizing the game's clips.
#include <benchmark/benchmark.h>

#include "engine/audio/SynthesizedClips.h"
#include "engine/services/KeyValueStore.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::KeyValueStore;

// Each iteration adds 1 to the value, so no write repeats the one before it. Opening the store and
// removing its folder stay outside the timed loop.
void BM_StoreSetFloat(benchmark::State& state) {
  auto folder = engine::testing::MakeTempFolder("pp-bench-store");
  KeyValueStore store(folder / "prefs.sqlite");
  float cash = 0;
  for (auto _ : state) store.SetFloat("PlayerCash", cash += 1.0f);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreSetFloat)->Unit(benchmark::kMicrosecond);

// A collection of n cards is about 20 bytes a card as the game writes it.
void BM_StoreSetCollection(benchmark::State& state) {
  auto folder = engine::testing::MakeTempFolder("pp-bench-store");
  KeyValueStore store(folder / "prefs.sqlite");
  std::string text = "{\"cards\":[";
  // A comma goes before every card but the first. With 100 cards the text is 10 + 100 * 18 + 99 +
  // 2 = 1911 bytes, built once before timing.
  for (int i = 0; i < state.range(0); ++i) text += (i ? "," : "") + std::string("{\"id\":\"card-0042\"}");
  text += "]}";
  for (auto _ : state) store.SetString("PurchasedCards", text);
  // Counts the text's bytes alone, so the reported throughput leaves out the key and whatever the
  // database adds around them.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreSetCollection)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StoreGetFloat(benchmark::State& state) {
  auto folder = engine::testing::MakeTempFolder("pp-bench-store");
  KeyValueStore store(folder / "prefs.sqlite");
  // Written once up front, so the timed reads look up a key that exists.
  store.SetFloat("PlayerCash", 500.0f);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetFloat("PlayerCash"));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreGetFloat)->Unit(benchmark::kMicrosecond);

// The clip's name comes from the last argument of BENCHMARK_CAPTURE below; the middle one only
// labels the result.
void BM_SynthesizeClip(benchmark::State& state, const char* name) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::SynthesizedClips::Make(name));
}
BENCHMARK_CAPTURE(BM_SynthesizeClip, music, "music")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, studioMusic, "studioMusic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, checkout, "checkout")->Unit(benchmark::kMillisecond);

void BM_SynthesizeAll(benchmark::State& state) {
  // One iteration is a complete Build call, and DoNotOptimize keeps its otherwise unused result
  // from being optimized away.
  for (auto _ : state) benchmark::DoNotOptimize(engine::SynthesizedClips::Build());
}
BENCHMARK(BM_SynthesizeAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
