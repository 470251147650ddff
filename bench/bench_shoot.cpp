// The shoot's cost to the game: the studio's "Gameplay" scene in a real
// 1280 x 720 window on the real clock, paced to 60 fps as the desktop loop
// does, the shoot's screens open. The main loop's frame time (the frame and
// the swap, not the pacing sleep) is measured for a stretch without recording
// and then for the 5 s take of the same run; then the recorder's figures.
//
// The window shows the movie camera's own picture (VirtualCamera::lens), so the
// scene is drawn once a frame; --draw-twice takes the lens off, so the window
// draws the scene itself and the take a second time, for comparison.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_shoot [--idle SECONDS] [--cores N]
//   [--draw-twice]
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoRecorder.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/services/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/UiSystem.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/movie/CameraRecorder.h"
#include "game/studio/movie/CinemaController.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Processor time, which preemption on a busy machine does not inflate.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1)];
}

struct Stretch {
  std::vector<double> wall, cpu;
  int fewestDraws = 1 << 30, mostDraws = 0;  // scene passes a frame
  std::string Describe(const char* name) const {
    return fmt::format(
        "{:<13} {:4} frames: frame time median {:6.2f} ms, p99 {:6.2f} ms; processor time median "
        "{:6.2f} ms, p99 {:6.2f} ms; scene draws a frame {}..{}\n",
        name, wall.size(), Percentile(wall, 0.5), Percentile(wall, 0.99), Percentile(cpu, 0.5),
        Percentile(cpu, 0.99), fewestDraws, mostDraws);
  }
};

struct Loop {
  engine::Runtime& runtime;
  engine::Window& window;
  const engine::GlRenderer& gl;
  Clock::time_point last = Clock::now();

  // One paced frame of the desktop loop; the frame and the swap are timed.
  void Frame(Stretch* into) {
    auto now = Clock::now();
    double cpu = ThreadCpuMs();
    float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
    last = now;
    runtime.Frame(dt);
    window.Swap();
    double spent = Ms(Clock::now() - now);
    if (into) {
      into->wall.push_back(spent);
      into->cpu.push_back(ThreadCpuMs() - cpu);
      into->fewestDraws = std::min(into->fewestDraws, gl.lastStats().scenePasses);
      into->mostDraws = std::max(into->mostDraws, gl.lastStats().scenePasses);
    }
    if (spent < 1000.0 / 60)
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(1000.0 / 60 - spent));
  }
  void For(double seconds, Stretch* into) {
    auto start = Clock::now();
    while (Ms(Clock::now() - start) < seconds * 1000) Frame(into);
  }
};

int CountFrames(const std::string& path) {
  engine::VideoDecoder decoder;
  if (!decoder.Open(path)) return -1;
  std::vector<uint8_t> rgba;
  int index = 0, frames = 0;
  while (decoder.Next(rgba, index)) ++frames;
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  double idleSeconds = 5;
  int cores = 2;
  bool drawTwice = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--draw-twice") drawTwice = true;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--idle") idleSeconds = std::max(1.0, std::atof(argv[i + 1]));
    if (std::string(argv[i]) == "--cores") cores = std::max(1, std::atoi(argv[i + 1]));
  }
  // A two-core machine by default: the game, the GL rasterizer and the encoder share them.
  cpu_set_t all, held;
  sched_getaffinity(0, sizeof all, &all);
  CPU_ZERO(&held);
  for (int c = 0, n = 0; c < CPU_SETSIZE && n < cores; ++c)
    if (CPU_ISSET(c, &all)) CPU_SET(c, &held), ++n;
  sched_setaffinity(0, sizeof held, &held);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);

  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const fs::path data = fs::temp_directory_path() / fmt::format("pp-bench-shoot-{}", ::getpid());
  fs::create_directories(data);
  engine::DataFolder::Set(data);
  engine::RunState::ResetAll();
  scenes::RegisterAll();

  std::string error;
  auto window = engine::Window::Open({.title = "shoot bench",
                                      .width = 1280,
                                      .height = 720,
                                      .resizable = false,
                                      .vsync = false,
                                      .allowOffscreen = false},
                                     &error);
  if (!window) {
    std::fprintf(stderr, "bench_shoot: no window (%s); run it under xvfb-run\n", error.c_str());
    return 1;
  }
  int status = 0;
  {
    engine::Runtime runtime({.fixedDeltaTime = 0, .seed = 7});
    engine::Screen::SetSize(1280, 720);
    auto gl = engine::GlRenderer::Create(&error);
    if (!gl) {
      std::fprintf(stderr, "bench_shoot: %s\n", error.c_str());
      return 1;
    }
    auto& rs = runtime.Get<engine::RenderSystem>();
    const engine::GlRenderer& renderer = *gl;
    rs.SetRenderer(std::move(gl));
    // As the desktop loop does on software GL.
    const std::string& driver = window->glDescription();
    if (driver.find("llvmpipe") != std::string::npos || driver.find("softpipe") != std::string::npos)
      rs.shadows = false;
    auto& ui = runtime.Get<engine::ui::UiSystem>();
    rs.AddOverlaySource([&ui]() -> const engine::DrawList& { return ui.BuildDrawList(); });
    runtime.LoadSceneNow(scenes::kStudioScene);
    if (drawTwice) {
      engine::SceneObject* movie = runtime.scene().FindIncludingInactive("Movie Camera");
      auto* vcam = movie ? movie->GetComponent<engine::VirtualCamera>() : nullptr;
      if (!vcam) {
        std::fprintf(stderr, "bench_shoot: the scene has no movie camera\n");
        return 1;
      }
      vcam->lens.reset();
    }
    Loop loop{runtime, *window, renderer};
    loop.For(1, nullptr);

    // The sound stage stands (its timer skipped with the ad), as the shoot needs.
    auto* lot = runtime.scene().FindObjectOfType<game::BuildingManager>();
    if (!lot || lot->buildings.empty() || !lot->buildings.back()) {
      std::fprintf(stderr, "bench_shoot: the lot has no sound stage\n");
      return 1;
    }
    game::Building& stage = *lot->buildings.back();
    stage.StartConstruction();
    stage.WatchAdForSkip();
    for (int i = 0; i < 600 && !stage.isBuildingBuilt(); ++i) loop.Frame(nullptr);

    // Where hiring the production team leaves the studio: the shoot's screens open.
    game::ObjectiveManager::Instance->currentState = game::ObjectiveState::MakeMovie;
    runtime.scene().FindIncludingInactive("HUD/Cinema")->SetActive(true);
    loop.Frame(nullptr);
    game::CinemaController& cinema = *game::CinemaController::Instance;
    cinema.ShowRecorderPanel(true);
    loop.For(1, nullptr);

    Stretch idle, recording;
    loop.For(idleSeconds, &idle);
    game::CameraRecorder& recorder = *cinema._cameraRecorder;
    auto* record = engine::ui::Find<engine::ui::Button>(runtime.scene(), "HUD/Cinema/Record Panel/Record");
    if (!record) {
      std::fprintf(stderr, "bench_shoot: the recorder's Record button is not there\n");
      return 1;
    }
    record->onClick.Invoke();
    while (recorder.isRecording) loop.Frame(&recording);
    const int committed = recorder.framesCommitted(), dropped = recorder.framesDropped();
    auto saving = Clock::now();
    while (recorder.savesInFlight() > 0 && Ms(Clock::now() - saving) < 60'000) loop.Frame(nullptr);
    const double savedMs = Ms(Clock::now() - saving);
    const std::string path = recorder.lastSavedPath();
    const int encoded = path.empty() ? -1 : CountFrames(path);

    std::printf("studio 1280x720, %d cores, %s, the scene drawn %s\n", cores, driver.c_str(),
                drawTwice ? "twice (no lens shown)" : "once (the lens shown)");
    std::fputs(idle.Describe("not recording").c_str(), stdout);
    std::fputs(recording.Describe("recording").c_str(), stdout);
    std::printf("median difference %+.2f ms (target within 0.5 ms, no more scene draws)\n",
                Percentile(recording.wall, 0.5) - Percentile(idle.wall, 0.5));
    std::printf(
        "recorder: committed %d, encoded %d (frames in the file), dropped %d (target 0); saved %.0f ms "
        "after the take; %s\n",
        committed, encoded, dropped, savedMs, path.empty() ? "no file" : path.c_str());
    if (path.empty()) status = 1;
    rs.SetRenderer(nullptr);
  }
  engine::DataFolder::Reset();
  std::error_code ec;
  fs::remove_all(data, ec);
  return status;
}
