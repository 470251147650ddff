// One frame of the studio lot with the five laborers hired and walking to
// the first building: physics, navigation, animation, components, routines
// and tweens, no rendering.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/support/TestWorld.h"

namespace {

// The lot just after the player hired every laborer (or none): they are on
// their way across the lot.
std::unique_ptr<engine::testing::TestWorld> Lot(int hired) {
  scenes::RegisterAll();
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::testing::TestWorld::Options options;
  options.scene = scenes::kStudioScene;
  auto world = std::make_unique<engine::testing::TestWorld>(options);
  world->Step(2);
  world->Advance(2.1f);
  for (int i = 0; i < hired; ++i) game::CharacterSelectionManager::Instance->OnHiredButton();
  world->Step(2);
  return world;
}

void StudioFrames(benchmark::State& state) {
  auto world = Lot(static_cast<int>(state.range(0)));
  for (auto _ : state) world->Step();
}

}  // namespace

// 360 frames = the first 6 s of their walk, all five still walking.
BENCHMARK(StudioFrames)
    ->Name("BM_StudioFrameWithLaborersWalking")
    ->Arg(0)
    ->Arg(5)
    ->Iterations(360)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
