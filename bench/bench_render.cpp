// Frame time of a shop-sized scene (~300 objects) in a 1280 x 720 window, as
// drawn by the OpenGL renderer. Under Xvfb this is Mesa's software GL.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_render
// PP_SHOT_DIR=dir also writes a PNG of the scene there.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Window.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;

// The window must outlive everything that draws into it. It is declared first, so it is destroyed
// last, after the destructor body has detached the renderer and dropped the world. The render
// system takes over the renderer's pointer, so gl is only borrowed and must not be used once
// SetRenderer(nullptr) has run.
struct Bench {
  std::unique_ptr<Window> window;
  std::unique_ptr<testing::TestWorld> world;
  GlRenderer* gl = nullptr;
  // Counts only what Add creates: 3 for floor and walls, 10 shelves with 28 goods each (290), the
  // counter, and 12 for the six people, 306 in all. The camera and the sun are not in it.
  int objects = 0;

  bool Open(benchmark::State& state) {
    // The final 0 keeps a value already set in the environment. It has to run before the window
    // opens, because Mesa reads the variable while it sets up the driver.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    std::string error;
    // Without vsync the swap does not wait for the display's refresh, which would otherwise put a
    // floor under the measured frame time.
    window = Window::Open({.title = "bench", .vsync = false, .allowOffscreen = true}, &error);
    if (!window) {
      state.SkipWithError(("no window: " + error).c_str());
      return false;
    }
    world = std::make_unique<testing::TestWorld>();
    auto r = GlRenderer::Create(&error);
    if (!r) {
      state.SkipWithError(error.c_str());
      return false;
    }
    // Taken before the move below, which leaves r empty.
    gl = r.get();
    world->runtime().Get<RenderSystem>().SetRenderer(std::move(r));
    Build();
    return true;
  }
  // Also runs after a failed Open, when world may still be null.
  ~Bench() {
    if (world) world->runtime().Get<RenderSystem>().SetRenderer(nullptr);
    world.reset();
  }

  void Add(const std::string& name, const MeshShape& shape, uint32_t colour, glm::vec3 at, bool outlined = false) {
    SceneObject& o = world->scene().CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<MeshRenderer>(shape, Material::Hex(colour));
    if (outlined) o.AddComponent<Outline>();
    ++objects;
  }

  // A shop floor: walls, shelves full of boxes and packs, a counter, people.
  void Build() {
    Scene::BuildScope scope(world->scene());
    SceneObject& cam = world->scene().CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 1.7f, 9});
    cam.transform().LookAt({0, 0.8f, 0});
    cam.AddComponent<Camera>();
    SceneObject& sun = world->scene().CreateObject("Sun");
    sun.transform().SetEulerAngles({-50, 35, 0});
    sun.AddComponent<Light>();

    Add("Floor", MeshShape::Plane(24, 24), 0xc8b99a, {0, 0, 0});
    Add("Back Wall", MeshShape::Cube({24, 4, 0.2f}), 0xe8e0d0, {0, 2, -8});
    Add("Left Wall", MeshShape::Cube({0.2f, 4, 24}), 0xd8d0c0, {-12, 2, 0});
    const uint32_t colours[] = {0xd94f4f, 0x4f7fd9, 0x59b36b, 0xe0b040, 0x9a5fd0, 0x40b0b0};
    int n = 0;
    for (int shelf = 0; shelf < 10; ++shelf) {
      // Two rows of five: x runs from -9 to 9 in steps of 4.5, and z is -6 for shelves 0 to 4 and
      // -2 for the rest. Shelf 7 stands at x 0, z -2.
      float x = -9.0f + (shelf % 5) * 4.5f, z = shelf < 5 ? -6.0f : -2.0f;
      Add("Shelf", MeshShape::RoundedBox({3.2f, 1.6f, 0.8f}, 0.05f), 0x8a6a4a, {x, 0.8f, z});
      for (int i = 0; i < 28; ++i, ++n) {
        // Seven columns, two tiers and two rows in depth, picked by integer division. Item 23 is
        // in column 2, on the upper tier (23 / 7 = 3, odd) and in the front row (23 / 14 = 1).
        glm::vec3 at{x - 1.4f + (i % 7) * 0.46f, 1.75f + (i / 7 % 2) * 0.32f, z - 0.2f + (i / 14) * 0.4f};
        // n runs on across shelves while i restarts, so the outline needs both n % 40 == 0 and a
        // pack at that spot. That holds for n = 0, 40 and 80 only, which gives three outlined
        // packs.
        if (i % 3 == 0)
          Add("Pack", MeshShape::Cube({0.3f, 0.3f, 0.3f}), colours[n % 6], at, n % 40 == 0);
        else if (i % 3 == 1)
          Add("Tin", MeshShape::Cylinder(0.14f, 0.3f, 12), colours[(n + 2) % 6], at);
        else
          Add("Box", MeshShape::RoundedBox({0.34f, 0.28f, 0.3f}, 0.04f), colours[(n + 4) % 6], at);
      }
    }
    Add("Counter", MeshShape::RoundedBox({4, 1.1f, 1}, 0.08f), 0x6a4a3a, {3, 0.55f, 3});
    // The body colour is indexed by i directly, without a modulo, so this count must not exceed
    // the six entries of colours.
    for (int i = 0; i < 6; ++i) {
      float x = -5.0f + i * 1.6f;
      Add("Body", MeshShape::Capsule(0.28f, 1.2f, 12), colours[i], {x, 0.9f, 1.5f});
      Add("Head", MeshShape::Sphere(0.2f, 12), 0xf0c8a0, {x, 1.72f, 1.5f});
    }
  }

  void Frame() {
    world->Step();
    window->Swap();
    // GL may queue work and return early, so waiting here charges the drawing to the frame that
    // asked for it.
    gl->Finish();
  }
};

void RenderShopScene(benchmark::State& state, bool shadows, bool capture, int shadowMapSize = 1024) {
  Bench b;
  // Open has already reported the error to the benchmark state.
  if (!b.Open(state)) return;
  auto& rs = b.world->runtime().Get<RenderSystem>();
  rs.shadows = shadows;
  b.gl->SetShadowMapSize(shadowMapSize);
  std::shared_ptr<RenderTarget> target;
  if (capture) {
    target = RenderTarget::Create(640, 360);
    rs.AddCapture(*Camera::main(), target);
  }
  // Three untimed frames keep first-use costs out of the figures. The screenshot below is likewise
  // taken before timing starts.
  for (int i = 0; i < 3; ++i) b.Frame();
  if (const char* dir = std::getenv("PP_SHOT_DIR"))
    rs.SaveScreenshot((std::filesystem::path(dir) / "bench-shop.png").string());
  for (auto _ : state) {
    b.Frame();
    // Reading the pixels back inside the loop makes the transfer from the GPU part of the measured
    // frame.
    if (capture) benchmark::DoNotOptimize(target->ReadPixels());
  }
  state.counters["objects"] = b.objects;
  // Taken from the last frame drawn, not averaged over the run.
  state.counters["drawCalls"] = b.gl->lastStats().drawCalls;
  // kIsRate divides the iterations by the elapsed time, which turns them into frames per second.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ShopScene1280x720(benchmark::State& state) {
  RenderShopScene(state, true, false, static_cast<int>(state.range(0)));
}
void BM_ShopScene1280x720NoShadows(benchmark::State& state) { RenderShopScene(state, false, false); }
void BM_ShopSceneWithMovieCapture(benchmark::State& state) { RenderShopScene(state, true, true); }

// Real time matters because software GL rasterizes on other threads, which the main thread's
// processor time would miss.
BENCHMARK(BM_ShopScene1280x720)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShopScene1280x720NoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShopSceneWithMovieCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side of one burst of 64 pieces in one frame: its pieces advanced
// (the Update stage) and handed to the frame (the Render stage). Headless;
// the GPU's share is in the scene figures above.
void BM_ParticleBurst64(benchmark::State& state) {
  testing::TestWorld world;
  ParticleBurst* burst = nullptr;
  {
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject("Burst");
    burst = &o.AddComponent<ParticleBurst>();
  }
  burst->count = 64;
  burst->lifetimeVariation = 0;
  std::vector<ParticlePiece> frame;
  for (auto _ : state) {
    // Restarts a finished burst, so that each iteration has a playing one to advance.
    if (!burst->isPlaying()) burst->Play();
    burst->Advance(1.0f / 60.0f);
    // clear keeps the vector's capacity, so later iterations need not allocate for the pieces
    // again.
    frame.clear();
    burst->AppendPieces(frame);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_ParticleBurst64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
