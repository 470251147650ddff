// What opening "My movies" costs with many movies in the folder: the real
// "Gameplay" scene on the real clock, headless, the UI's draw list built each
// frame as the renderer would, paced to 60 fps. The recordings folder holds N
// copies of one 5 s movie in the game's format (640 x 360, 30 fps). Measured:
// the main loop's processor time in the frame that opens the list and in the
// frames after it while the rows' lengths and pictures come in, the time until
// the last picture is there, and the most threads the process ran beyond the
// ones it had before the list opened.
//
//   build/bench/bench_movie_list [--movies N] [--cores N]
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

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/media/RecorderSettings.h"
#include "engine/media/VideoEncoder.h"
#include "engine/services/DataFolder.h"
#include "engine/ui/UiSystem.h"
#include "game/studio/movie/CameraRecorder.h"
#include "game/studio/movie/CinemaController.h"
#include "game/studio/movie/VideoListItem.h"
#include "game/studio/movie/VideoListManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Only the calling thread is counted, so decoding on other threads stays out of the main loop's
// figures.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Linux lists one entry per thread of the process here. If the directory cannot be opened, the
// count is 0.
int Threads() {
  int n = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator("/proc/self/task", ec); !ec && it != fs::directory_iterator(); ++it)
    ++n;
  return n;
}

// Nearest rank on a sorted copy: the median of 60 samples is the 30th, at index 29, and p = 1
// gives the largest.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1)];
}

// A 5 s movie in the game's format: a gradient that drifts, so every frame differs.
bool WriteMovie(const fs::path& path) {
  engine::RecorderSettings settings;
  engine::VideoEncoder encoder;
  if (!encoder.Open(settings, path.string())) return false;
  std::vector<uint8_t> rgba(static_cast<size_t>(settings.width) * settings.height * 4);
  for (int f = 0; f < 150; ++f) {
    for (int y = 0; y < settings.height; ++y)
      for (int x = 0; x < settings.width; ++x) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * settings.width + x) * 4];
        // The cast wraps at 256, so the ramp repeats across the picture and moves three pixels to
        // the left per frame.
        p[0] = static_cast<uint8_t>(x + f * 3);
        p[1] = static_cast<uint8_t>(y * 2);
        p[2] = static_cast<uint8_t>(128 + f);
        p[3] = 255;
      }
    if (!encoder.Write(rgba.data(), false)) return false;
  }
  // The movie counts as written only if closing succeeds too.
  return encoder.Close();
}

// Runs frames as the game's main loop would. It holds references only, so the runtime and its UI
// system must outlive it.
struct Loop {
  engine::Runtime& runtime;
  engine::ui::UiSystem& ui;
  Clock::time_point last = Clock::now();
  std::vector<double> cpu;
  double lastUi = 0;

  double Frame(bool keep) {
    auto now = Clock::now();
    const double start = ThreadCpuMs();
    // Caps the step, so a stall of 300 ms advances the game by just 100 ms.
    const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
    last = now;
    runtime.Frame(dt);
    const double world = ThreadCpuMs() - start;
    ui.BuildDrawList();
    const double spent = ThreadCpuMs() - start;
    // The draw list's share is what was added after the world's frame: 3.0 ms in total with 2.2 ms
    // for the world leaves 0.8 ms. The next call overwrites it.
    lastUi = spent - world;
    if (keep) cpu.push_back(spent);
    // Sleeps for what is left of 16.7 ms; a frame that took longer goes straight on to the next.
    // The processor time was read before, so the wait is not in it.
    const double wall = Ms(Clock::now() - now);
    if (wall < 1000.0 / 60)
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(1000.0 / 60 - wall));
    return spent;
  }
};

}  // namespace

int main(int argc, char** argv) {
  int movies = 100, cores = 2, reopen = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 < argc && arg == "--movies") movies = std::max(1, std::atoi(argv[i + 1]));
    if (i + 1 < argc && arg == "--cores") cores = std::max(1, std::atoi(argv[i + 1]));
    // With the default of 0, the reopening at the end is skipped.
    if (i + 1 < argc && arg == "--reopen") reopen = std::max(0, std::atoi(argv[i + 1]));
  }
  cpu_set_t all, held;
  sched_getaffinity(0, sizeof all, &all);
  CPU_ZERO(&held);
  for (int c = 0, n = 0; c < CPU_SETSIZE && n < cores; ++c)
    if (CPU_ISSET(c, &all)) CPU_SET(c, &held), ++n;
  // Set before the runtime exists, so the threads it starts inherit the limit.
  sched_setaffinity(0, sizeof held, &held);

  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  const fs::path data = fs::temp_directory_path() / fmt::format("pp-bench-list-{}", ::getpid());
  const fs::path folder = data / game::CameraRecorder::kFolderName;
  fs::create_directories(folder);
  if (!WriteMovie(folder / "Movie_1.mp4")) {
    std::fprintf(stderr, "bench_movie_list: the movie could not be written\n");
    return 1;
  }
  // One movie is encoded and then copied, numbered from 2 so that the folder holds exactly the
  // requested count.
  for (int i = 2; i <= movies; ++i)
    fs::copy_file(folder / "Movie_1.mp4", folder / ("Movie_" + std::to_string(i) + ".mp4"));
  // Must come before the scene loads, so that the game looks for its recordings in the temporary
  // folder.
  engine::DataFolder::Set(data);
  engine::RunState::ResetAll();
  scenes::RegisterAll();

  int status = 0;
  {
    engine::Runtime runtime({.fixedDeltaTime = 0, .seed = 7});
    engine::Screen::SetSize(1280, 720);
    auto& ui = runtime.Get<engine::ui::UiSystem>();
    runtime.LoadSceneNow(scenes::kStudioScene);
    Loop loop{runtime, ui, Clock::now(), {}, 0};
    // Lets the freshly loaded scene settle; these frames are not kept.
    for (int i = 0; i < 60; ++i) loop.Frame(false);
    runtime.scene().FindIncludingInactive("HUD/Cinema")->SetActive(true);
    for (int i = 0; i < 30; ++i) loop.Frame(false);
    game::CinemaController& cinema = *game::CinemaController::Instance;
    std::vector<double> idle;
    // The baseline: the cinema is active but its list has not been opened yet.
    for (int i = 0; i < 60; ++i) idle.push_back(loop.Frame(false));

    const int threadsBefore = Threads();
    int threadsPeak = threadsBefore;
    int done = 0;
    const auto opened = Clock::now();
    const double openStart = ThreadCpuMs();
    cinema.ShowVideoListPanel(true);
    // Collects the rows anew on each call, so no pointer to a row is held across a frame. Inactive
    // children and those without a list item are left out.
    auto rows = [&] {
      std::vector<game::VideoListItem*> items;
      for (engine::Transform* child : cinema.videoListManager->videoListContent->transform().children())
        if (child->object().activeSelf())
          if (auto* item = child->object().GetComponent<game::VideoListItem>()) items.push_back(item);
      return items;
    };
    const double openCall = ThreadCpuMs() - openStart;
    // Not kept, so the opening frame is reported by itself and does not raise the percentiles of
    // the frames that follow.
    const double openFrame = loop.Frame(false);
    const double openUi = loop.lastUi;
    double lastArrival = 0;
    // Gives up after 20 s, so a row that never gets its picture cannot hang the benchmark.
    while (Ms(Clock::now() - opened) < 20'000) {
      // Sampled between frames, so the peak is the highest count seen at those moments.
      threadsPeak = std::max(threadsPeak, Threads());
      int ready = 0;
      // An unplayable movie will not get a picture, so it counts as finished too.
      for (game::VideoListItem* item : rows()) ready += item->hasThumbnail() || item->isUnplayable();
      // Moves only when more rows are ready than before, which makes it accurate to about one
      // frame.
      if (ready > done) lastArrival = Ms(Clock::now() - opened);
      done = ready;
      if (done >= movies) break;
      loop.Frame(true);
    }
    // Half a second more, to catch threads and costs that come after the last picture. These
    // frames join the same figures.
    for (int i = 0; i < 30; ++i) threadsPeak = std::max(threadsPeak, Threads()), loop.Frame(true);

    std::printf("%d movies, %d cores\n", movies, cores);
    std::printf("idle frame: median %.3f ms processor time\n", Percentile(idle, 0.5));
    std::printf(
        "opening the list: the call %.3f ms, its frame %.3f ms (the UI's draw list %.3f ms of it); together "
        "%.3f "
        "ms (target <= 2 ms)\n",
        openCall, openFrame, openUi, openCall + openFrame);
    std::printf("frames while the rows fill: %zu, median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                loop.cpu.size(), Percentile(loop.cpu, 0.5), Percentile(loop.cpu, 0.99),
                Percentile(loop.cpu, 1.0));
    std::printf("rows with their picture: %d of %d, the last %.0f ms after opening (target <= 3000 ms)\n",
                done, movies, lastArrival);
    std::printf("threads beyond the %d before: at most %d (target <= 2 decoding)\n", threadsBefore,
                threadsPeak - threadsBefore);
    // Rows still unfinished at the time limit make the program exit with 1; missed time targets do
    // not.
    if (done < movies) status = 1;
    // Shown again, the list is built again from the folder.
    std::vector<double> again;
    for (int n = 0; n < reopen; ++n) {
      cinema.ShowVideoListPanel(false);
      // A frame with the list hidden, so that showing it next is a real reopening.
      loop.Frame(false);
      const double call = ThreadCpuMs();
      cinema.ShowVideoListPanel(true);
      again.push_back(ThreadCpuMs() - call + loop.Frame(false));
      for (int i = 0; i < 10; ++i) loop.Frame(false);
    }
    if (reopen > 0)
      std::printf("opened again %d times: call and frame median %.3f ms, max %.3f ms\n", reopen,
                  Percentile(again, 0.5), Percentile(again, 1.0));
  }
  // The block above has already destroyed the runtime, so nothing in the scene still uses the
  // folder when it is reset and deleted.
  engine::DataFolder::Reset();
  std::error_code ec;
  // With the error code, a failed clean-up does not throw and leaves the exit status as it was.
  fs::remove_all(data, ec);
  return status;
}
