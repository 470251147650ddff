// One frame's dispatch of 10 000 components against a plain loop of 10 000
// virtual calls; 1 000 routines resumed on the next frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {

// Keep this a multiple of ten: the benchmarks below spread it over objects of ten components each,
// and the plain loop must make the same number of calls.
constexpr int kComponents = 10'000;

}  // namespace

// Out of the anonymous namespace, with two overriders and bodies that are not
// inlined: otherwise the compiler proves the type and the "virtual calls"
// of the plain loop become an empty loop.
struct Idle : engine::Component {
  // ClobberMemory counts as touching all memory, so the empty body cannot be dropped.
  [[gnu::noinline]] void OnUpdate() override { benchmark::ClobberMemory(); }
};

struct Plain {
  virtual ~Plain() = default;
  virtual void Tick() = 0;
};
struct PlainDerived : Plain {
  [[gnu::noinline]] void Tick() override { benchmark::ClobberMemory(); }
};
// The second overrider. Its body differs from PlainDerived's, so the two cannot be folded into one
// function.
struct PlainOther : Plain {
  [[gnu::noinline]] void Tick() override { benchmark::DoNotOptimize(this); }
};

namespace {

// Callers here pass false, but as the function is not inlined the loop cannot tell which of the
// two types it gets, and its calls stay virtual.
[[gnu::noinline]] std::unique_ptr<Plain> MakePlain(bool other) {
  if (other) return std::make_unique<PlainOther>();
  return std::make_unique<PlainDerived>();
}

void BM_PlainVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> items;
  for (int i = 0; i < kComponents; ++i) items.push_back(MakePlain(false));
  for (auto _ : state)
    for (auto& p : items) p->Tick();
}
BENCHMARK(BM_PlainVirtualCalls)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTenThousandComponents(benchmark::State& state) {
  engine::Runtime runtime({1.0f / 60.0f, 1});
  // 1 000 objects with ten components each, 10 000 in all.
  for (int i = 0; i < kComponents / 10; ++i) {
    engine::SceneObject& o = runtime.scene().CreateObject("O");
    for (int k = 0; k < 10; ++k) o.AddComponent<Idle>();
  }
  runtime.Frame();  // starts them
  for (auto _ : state) runtime.Frame();
}
BENCHMARK(BM_FrameWithTenThousandComponents)->Unit(benchmark::kMicrosecond);

// Both measured in the same iterations, so a busy machine skews them alike.
void BM_DispatchAgainstPlainLoop(benchmark::State& state) {
  // The same two loads as in the benchmarks above, side by side.
  std::vector<std::unique_ptr<Plain>> items;
  for (int i = 0; i < kComponents; ++i) items.push_back(MakePlain(false));
  engine::Runtime runtime({1.0f / 60.0f, 1});
  for (int i = 0; i < kComponents / 10; ++i) {
    engine::SceneObject& o = runtime.scene().CreateObject("O");
    for (int k = 0; k < 10; ++k) o.AddComponent<Idle>();
  }
  // Start-up work happens in this frame, outside the measured ones.
  runtime.Frame();
  using Clock = std::chrono::steady_clock;
  Clock::duration plain{}, frame{};
  for (auto _ : state) {
    // Three readings split each iteration: t0 to t1 is the plain loop, t1 to t2 the frame.
    auto t0 = Clock::now();
    for (auto& p : items) p->Tick();
    auto t1 = Clock::now();
    runtime.Frame();
    auto t2 = Clock::now();
    plain += t1 - t0;
    frame += t2 - t1;
  }
  double n = static_cast<double>(state.iterations());
  // Totals divided by iterations give microseconds per pass. The ratio needs no division: with 20
  // us plain and 30 us for the frame it is 1.5, the price of the engine's dispatch over bare
  // calls.
  state.counters["plain_us"] = std::chrono::duration<double, std::micro>(plain).count() / n;
  state.counters["frame_us"] = std::chrono::duration<double, std::micro>(frame).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(frame) / std::chrono::duration<double>(plain);
}
BENCHMARK(BM_DispatchAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

struct Waiter : engine::Component {
  engine::Routine Loop() {
    // Never finishes: each resume waits for the next frame again, so every measured frame has the
    // same 1 000 routines to resume.
    for (;;) co_await engine::NextFrame();
  }
};

void BM_ResumeThousandRoutinesWaitingANextFrame(benchmark::State& state) {
  engine::Runtime runtime({1.0f / 60.0f, 1});
  engine::SceneObject& o = runtime.scene().CreateObject("Waiters");
  auto& w = o.AddComponent<Waiter>();
  for (int i = 0; i < 1000; ++i) w.StartRoutine(w.Loop());
  // One frame ahead of the timing, so that the loop measures resuming and not the first frame
  // after the routines were started.
  runtime.Frame();
  for (auto _ : state) runtime.Frame();
}
BENCHMARK(BM_ResumeThousandRoutinesWaitingANextFrame)->Unit(benchmark::kMicrosecond);

// The floor under the other figures: what a frame costs with nothing added to the scene.
void BM_EmptyFrame(benchmark::State& state) {
  engine::Runtime runtime({1.0f / 60.0f, 1});
  for (auto _ : state) runtime.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
