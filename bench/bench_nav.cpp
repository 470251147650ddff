// Navigation: baking a 30 x 30 m floor with 30 obstacles, and one crowd
// update of 50 agents walking among them.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavObstacle.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::NavAgent;
using engine::NavFloor;
using engine::NavMesh;
using engine::NavObstacle;
using engine::SceneObject;

// A studio lot: one floor, 30 buildings and props of 0.5 to 3 m, turned
// every way, kept 1.5 m from each other's centres at least.
struct Lot {
  engine::testing::TestWorld world;
  std::mt19937 rng{5};

  Lot() {
    SceneObject& floor = world.scene().CreateObject("Lot");
    floor.transform().SetPosition({0, -0.1f, 0});
    floor.AddComponent<NavFloor>(glm::vec3(0), glm::vec3(30, 0.2f, 30));
    std::uniform_real_distribution<float> xz(-13, 13), size(0.5f, 3.0f), yaw(0, 360);
    std::vector<glm::vec2> placed;
    while (placed.size() < 30) {
      glm::vec2 p(xz(rng), xz(rng));
      bool clear = true;
      for (glm::vec2 q : placed) clear = clear && glm::distance(p, q) > 1.5f;
      if (!clear) continue;
      placed.push_back(p);
      SceneObject& o = world.scene().CreateObject("Building");
      o.transform().SetPosition({p.x, 1.0f, p.y});
      o.transform().SetEulerAngles({0, yaw(rng), 0});
      o.AddComponent<NavObstacle>(glm::vec3(0), glm::vec3(size(rng), 2.0f, size(rng)));
    }
  }
  NavMesh& mesh() { return world.runtime().Get<NavMesh>(); }
  glm::vec3 RandomPoint() {
    std::uniform_real_distribution<float> xz(-14, 14);
    return {xz(rng), 0, xz(rng)};
  }
};

void BM_Bake30x30With30Obstacles(benchmark::State& state) {
  Lot lot;
  for (auto _ : state) benchmark::DoNotOptimize(lot.mesh().Bake(lot.world.scene()));
  state.counters["polygons"] = lot.mesh().polygonCount();
}
BENCHMARK(BM_Bake30x30With30Obstacles)->Unit(benchmark::kMillisecond);

// What a re-bake costs the main loop: the Agents stage that gathers the boxes
// and starts the worker, plus the one that swaps the new surface in (five
// laborers walking, carried over into the new crowd). The bake itself runs
// on the worker, outside the timing.
void BM_ReBakeMainLoop30x30With30Obstacles(benchmark::State& state) {
  Lot lot;
  NavMesh& mesh = lot.mesh();
  mesh.bakeSwap = engine::BakeSwap::WhenReady;
  mesh.Bake(lot.world.scene());
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 5; ++i) {
    SceneObject& o = lot.world.scene().CreateObject("Laborer");
    glm::vec3 at = lot.RandomPoint();
    while (!mesh.SamplePosition(at, 0.1f)) at = lot.RandomPoint();
    o.transform().SetPosition(at);
    agents.push_back(&o.AddComponent<NavAgent>());
  }
  const float dt = engine::testing::TestWorld::kFrameTime;
  auto keepWalking = [&] {
    for (NavAgent* a : agents)
      if (!a->pathPending() && !a->hasPath()) a->SetDestination(lot.RandomPoint());
  };
  int bakes = mesh.bakeCount();
  for (auto _ : state) {
    keepWalking();
    mesh.RequestBake();
    mesh.Update(dt);  // gathers, starts the worker
    state.PauseTiming();
    mesh.WaitForBake();
    state.ResumeTiming();
    mesh.Update(dt);  // swaps in
  }
  state.counters["rebakes"] = mesh.bakeCount() - bakes;
}
BENCHMARK(BM_ReBakeMainLoop30x30With30Obstacles)->Unit(benchmark::kMillisecond);

// One Agents stage: 50 agents walking to random points; those that have
// arrived get a new point, as customers and laborers keep walking.
void BM_CrowdUpdate50Agents(benchmark::State& state) {
  Lot lot;
  lot.mesh().Bake(lot.world.scene());
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 50; ++i) {
    SceneObject& o = lot.world.scene().CreateObject("Walker");
    glm::vec3 at = lot.RandomPoint();
    while (!lot.mesh().SamplePosition(at, 0.1f)) at = lot.RandomPoint();
    o.transform().SetPosition(at);
    NavAgent& a = o.AddComponent<NavAgent>();
    a.stoppingDistance = 0.3f;
    agents.push_back(&a);
  }
  auto keepWalking = [&] {
    for (NavAgent* a : agents)
      if (!a->pathPending() && !a->hasPath()) a->SetDestination(lot.RandomPoint());
  };
  const float dt = engine::testing::TestWorld::kFrameTime;
  for (int i = 0; i < 120; ++i) {  // under way before timing starts
    keepWalking();
    lot.mesh().Update(dt);
  }
  for (auto _ : state) {
    keepWalking();
    lot.mesh().Update(dt);
  }
  int walking = 0;
  for (NavAgent* a : agents) walking += glm::length(a->velocity()) > 0.1f ? 1 : 0;
  state.counters["walking"] = walking;
}
BENCHMARK(BM_CrowdUpdate50Agents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
