// What watching a take costs the main loop: the facts of one recorded
// picture (the cast actor's bounds through the lens, the ray to it, its
// action, the shot and the light), sampled in the studio scene with the
// actor on the set, once for each of the three shots; and the critics'
// verdict on a whole five-second take, which runs once when it is saved.
//
//   build/bench/bench_take_sampling
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/movie/CinemaController.h"
#include "game/studio/movie/ShotDirector.h"
#include "game/studio/movie/TakeSampler.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/Staff.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffSpawner.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/support/TestWorld.h"

namespace {

// The shoot open with an actor cast on the set.
std::unique_ptr<engine::testing::TestWorld> Shoot() {
  scenes::RegisterAll();
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::testing::TestWorld::Options options;
  options.scene = scenes::kStudioScene;
  auto world = std::make_unique<engine::testing::TestWorld>(options);
  world->Step(2);
  game::StaffSpawner& actors = *game::StaffManager::Instance->actorSpawner;
  actors.SpawnStaffs(1);
  engine::SceneObject& actor = actors.spawnedStaff.front()->object();
  world->Advance(0.5f);
  actor.SetActive(true);
  game::CinemaActors::Instance->characterCustomizations.clear();
  game::CinemaActors::Instance->AddActor(actor.GetComponent<game::CharacterCustomization>());
  game::ObjectiveManager::Instance->currentState = game::ObjectiveState::MakeMovie;
  world->scene().FindIncludingInactive("HUD/Cinema")->SetActive(true);
  world->Step();
  game::CinemaController::Instance->ShowRecorderPanel(true);
  world->Advance(1.0f);
  return world;
}

void SampleAPicture(benchmark::State& state) {
  auto world = Shoot();
  auto* sampler = world->scene().FindObjectOfType<game::TakeSampler>(true);
  game::ShotDirector::Instance->SelectShot(static_cast<int>(state.range(0)));
  world->Step();
  bool seen = true;
  for (auto _ : state) {
    game::FrameFacts facts = sampler->Sample();
    seen = seen && facts.seen();
    benchmark::DoNotOptimize(facts);
  }
  if (!seen) state.SkipWithError("the actor was not seen");
}

void JudgeATake(benchmark::State& state) {
  std::vector<game::FrameFacts> take(150);
  for (size_t i = 0; i < take.size(); ++i) {
    game::FrameFacts& f = take[i];
    f.onScreen = f.facing = true;
    f.share = 0.1f + 0.002f * static_cast<float>(i);
    f.offCentre = 0.05f;
    f.shot = static_cast<int>(i / 50);
    f.closeUp = f.shot == 2;
    f.action = 2 + f.shot;
    f.light = 1.0f;
  }
  const std::vector<std::string> names = {"Idle", "Walk", "Greet", "Pick up", "Sit", "Play"};
  for (auto _ : state) {
    auto reviews = game::ReviewTake(game::MeasureTake(take, 1.0f / 30, true), names);
    benchmark::DoNotOptimize(game::MovieScore(reviews));
  }
}

}  // namespace

BENCHMARK(SampleAPicture)
    ->Name("BM_SampleOnePictureOfATake")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(JudgeATake)->Name("BM_JudgeAFiveSecondTake")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
