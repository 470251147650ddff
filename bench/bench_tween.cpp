// 1 000 running tweens advanced in one frame.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace {

void BM_FrameWithThousandTweens(benchmark::State& state) {
  engine::Runtime runtime({1.0f / 60.0f, 1});
  const int kinds = static_cast<int>(state.range(0));
  for (int i = 0; i < 1000; ++i) {
    engine::Transform& t = runtime.scene().CreateObject("T").transform();
    // Endless, so every frame advances all of them.
    switch (kinds == 0 ? 0 : i % 4) {
      case 0: engine::Tweens::Move(t, {1, 2, 3}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo); break;
      case 1: engine::Tweens::LocalTurn(t, glm::vec3(0, 170, 0), 1.0f).SetLoops(-1, engine::LoopType::Yoyo); break;
      case 2: engine::Tweens::Scale(t, 2.0f, 1.0f).SetEase(engine::Ease::OutBack).SetLoops(-1); break;
      case 3: {
        engine::Sequence s = engine::Tweens::NewSequence();
        s.Append(engine::Tweens::LocalMove(t, {0, 1, 0}, 0.5f)).Join(engine::Tweens::Scale(t, 1.5f, 0.5f));
        s.SetLoops(-1, engine::LoopType::Yoyo);
        break;
      }
    }
  }
  runtime.Frame();
  for (auto _ : state) runtime.Frame();
  state.counters["tweens"] = engine::Tweens::activeCount();
}
// 0: all moves; 1: a mix of moves, turns, scales and two-tween sequences.
BENCHMARK(BM_FrameWithThousandTweens)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
