// Physics: a ray against a scene of 500 shapes, and the trigger bookkeeping
// of 50 moving bodies among 50 volumes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Body;
using engine::BoxShape;
using engine::CapsuleShape;
using engine::Layers;
using engine::Physics;
using engine::RaycastHit;
using engine::SceneObject;
using engine::SphereShape;

// 500 shapes of the three kinds over a 40 x 40 m floor, a fifth of them on
// the "Interactable" layer; a few are kinematic bodies (customers).
struct ShopOf500 {
  engine::testing::TestWorld world;
  std::vector<SceneObject*> objects;

  ShopOf500() {
    Layers::Define(8, "Interactable");
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> xz(-20, 20), y(0, 2.5f), size(0.2f, 1.2f);
    for (int i = 0; i < 500; ++i) {
      SceneObject& o = world.scene().CreateObject("Thing");
      o.transform().SetPosition({xz(rng), y(rng), xz(rng)});
      if (i % 5 == 0) o.SetLayer(8);
      switch (i % 3) {
        case 0: o.AddComponent<BoxShape>().size = glm::vec3(size(rng), size(rng), size(rng)); break;
        case 1: o.AddComponent<SphereShape>().radius = size(rng) / 2; break;
        case 2: o.AddComponent<CapsuleShape>(glm::vec3(0, 0.9f, 0), 0.3f, 1.8f); break;
      }
      if (i % 25 == 0) o.AddComponent<Body>().SetKinematic(true);
      objects.push_back(&o);
    }
    world.Step();
  }
};

// The look-at ray of the shop player: 3 m ahead on one layer, from spots
// around the floor in turn.
void BM_RayAgainst500Shapes(benchmark::State& state) {
  ShopOf500 shop;
  const uint32_t mask = Layers::GetMask({"Interactable"});
  const float length = static_cast<float>(state.range(0));
  std::vector<engine::Ray> rays;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> xz(-18, 18), turn(0, 6.2831853f);
  for (int i = 0; i < 64; ++i) {
    float a = turn(rng);
    rays.push_back({{xz(rng), 1.6f, xz(rng)}, {std::sin(a), -0.2f, std::cos(a)}});
  }
  size_t i = 0, hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const engine::Ray& ray = rays[i++ % rays.size()];
    if (Physics::Raycast(ray.origin, ray.direction, length, mask, hit)) ++hits;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(std::max<size_t>(i, 1));
}
BENCHMARK(BM_RayAgainst500Shapes)->Arg(3)->Arg(50)->Unit(benchmark::kMicrosecond);

// The same ray right after one object moved: the world first catches up
// with the changed transform.
void BM_RayAfterAMove(benchmark::State& state) {
  ShopOf500 shop;
  const uint32_t mask = Layers::GetMask({"Interactable"});
  RaycastHit hit;
  size_t i = 0;
  for (auto _ : state) {
    SceneObject& moved = *shop.objects[(i * 7) % shop.objects.size()];
    moved.transform().Translate({(i % 2) ? 0.01f : -0.01f, 0, 0});
    ++i;
    benchmark::DoNotOptimize(Physics::Raycast({0, 1.6f, 0}, {0, 0, -1}, 3, mask, hit));
  }
}
BENCHMARK(BM_RayAfterAMove)->Unit(benchmark::kMicrosecond);

// 50 customers (kinematic bodies with a capsule, moved by their transforms
// as agents move them) walking circles among 50 volumes; one physics frame:
// sync, simulation step, overlaps, enter/exit delivery.
void BM_TriggerBookkeeping(benchmark::State& state) {
  engine::testing::TestWorld world;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> xz(-15, 15), phase(0, 6.2831853f);
  for (int i = 0; i < 50; ++i) {
    SceneObject& v = world.scene().CreateObject("Volume");
    v.transform().SetPosition({xz(rng), 1, xz(rng)});
    auto& box = v.AddComponent<BoxShape>();
    box.size = glm::vec3(3, 2, 3);
    box.isTrigger = true;
  }
  struct Walker {
    SceneObject* object;
    glm::vec3 centre;
    float phase;
  };
  std::vector<Walker> walkers;
  for (int i = 0; i < 50; ++i) {
    SceneObject& c = world.scene().CreateObject("Customer");
    c.AddComponent<CapsuleShape>(glm::vec3(0, 0.9f, 0), 0.3f, 1.8f);
    c.AddComponent<Body>().SetKinematic(true);
    walkers.push_back({&c, {xz(rng), 0, xz(rng)}, phase(rng)});
  }
  engine::PhysicsWorld& physics = Physics::World();
  const float dt = engine::testing::TestWorld::kFrameTime;
  float t = 0;
  for (auto _ : state) {
    t += dt;
    for (auto& w : walkers) {
      float a = w.phase + t * 0.8f;
      w.object->transform().SetPosition(w.centre + glm::vec3(std::cos(a), 0, std::sin(a)) * 4.0f);
    }
    physics.Step(dt);
  }
  state.counters["pairs"] = physics.overlapCount();
}
BENCHMARK(BM_TriggerBookkeeping)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
