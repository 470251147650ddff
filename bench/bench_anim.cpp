// Animation: one frame of 50 posed characters (a full shop and its
// companions), state machines and mannequins both.
#include <benchmark/benchmark.h>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Mannequin.h"
#include "engine/core/Scene.h"
#include "tests/support/TestWorld.h"

namespace {

void BM_AnimateCharacters(benchmark::State& state) {
  engine::testing::TestWorld world;
  const int count = static_cast<int>(state.range(0));
  std::vector<engine::AnimationController*> controllers;
  {
    engine::Scene::BuildScope scope(world.scene());
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& o = world.scene().CreateObject("Customer");
      o.transform().SetPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
      controllers.push_back(&o.AddComponent<engine::AnimationController>(engine::AnimationGraph::Customer()));
      o.AddComponent<engine::Mannequin>();
    }
  }
  const char* triggers[] = {"Walk", "Idle", "PickItem", "Sit", "Play", "GiveCash"};
  for (int i = 0; i < count; ++i) controllers[i]->SetTrigger(triggers[i % 6]);
  auto& system = world.runtime().Get<engine::AnimationSystem>();
  int frame = 0;
  for (auto _ : state) {
    // Now and then someone changes what they do, as customers do.
    if (++frame % 30 == 0) controllers[frame / 30 % count]->SetTrigger(triggers[frame % 6]);
    system.Tick(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimateCharacters)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
