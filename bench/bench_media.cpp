// Figures of the camera recorder and the video player; see bench/README.md.
//
//   bench_media [--part encode|decode|loop|all] [--runs N]
//
// encode  300 frames of 640 x 360 through the recorder, against the ffmpeg
//         command line on the same raw frames with the same settings, each
//         pinned to one core
// decode  the player's decoder through a 5 s file on one core, and seeks
// loop    the main loop's cost of a recorded frame in a real window (run it
//         under Xvfb), the process held to two cores
// Other arguments (the benchmark runner's) are ignored.
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/media/CameraFeed.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoEncoder.h"
#include "engine/media/VideoPlayer.h"
#include "engine/media/VideoRecorder.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Window.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace engine;

namespace {

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Processor time, which preemption on a busy machine does not inflate.
double ThreadCpuMs() {
  // This clock counts the calling thread alone, so work done on other threads never shows up in
  // the figure.
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
// Sums user and system time. RUSAGE_SELF covers all threads of this process, while RUSAGE_CHILDREN
// covers just children that have ended and been waited for, which std::system has done by the time
// it returns.
double UsageMs(int who) {
  rusage u{};
  getrusage(who, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Takes a copy, so sorting leaves the caller's samples in order. With an even count it picks the
// upper of the two middle values: 1, 2, 3, 4 gives 3. No samples gives 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
// Nearest rank: for 250 samples and p = 0.99, ceil(247.5) is 248, so the value at index 247 is
// returned. p has to be above 0, because the rank is reduced by one as an unsigned number.
double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * v.size())) - 1)];
}

// The last core this process may use; every timed part runs there alone.
int PinToOneCore() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  int core = 0;
  // Each allowed core overwrites the one before, so the highest-numbered one is left at the end.
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) core = c;
  CPU_ZERO(&set);
  CPU_SET(core, &set);
  // Process id 0 means the calling thread. Threads started afterwards inherit the mask, so pinning
  // has to come before the objects under test start their workers.
  sched_setaffinity(0, sizeof set, &set);
  return core;
}

// Expects a mask read before PinToOneCore ran; read afterwards, it would hold just the pinned
// core.
void RestoreCores(const cpu_set_t& all) {
  sched_setaffinity(0, sizeof all, &all);
}

// A picture with the movement of a scene: a drifting gradient and moving boxes.
std::vector<uint8_t> Frame(int w, int h, int n) {
  // Rows are tightly packed at w * 4 bytes. The cast comes first so that the product is computed
  // in size_t rather than int.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      // The mask makes a ramp that repeats every 256 pixels and shifts two pixels to the left per
      // frame.
      p[0] = static_cast<uint8_t>((x + n * 2) & 255);
      p[1] = static_cast<uint8_t>((y * 2 + n) & 255);
      // The sine keeps this channel between 68 and 188, so the cast cannot wrap.
      p[2] = static_cast<uint8_t>(128 + 60 * std::sin((x + y + n * 3) * 0.02));
      p[3] = 255;
      for (int b = 0; b < 6; ++b) {
        // Each box has its own speed and wraps at the edges by its top left corner. In a 640 x 360
        // picture, box 2 of frame 10 sits at x = 10 * 5 + 194 = 244 and y = 106 + 10 * 3 = 136.
        // Where boxes overlap, the higher number wins.
        int bx = (n * (3 + b) + b * 97) % w, by = (b * 53 + n * (b + 1)) % h;
        if (x >= bx && x < bx + 60 && y >= by && y < by + 40)
          p[0] = p[1] = p[2] = static_cast<uint8_t>(40 * b);
      }
    }
  return rgba;
}

struct Figures {
  double recorderMs = 0, cliMs = 0;
};

std::string EncodePart(int runs, const fs::path& folder) {
  RecorderSettings s;  // the game's movie: 640 x 360, 30 fps, 10 Mbit/s, 2 s keyframes
  s.clock = RecorderClock::GameTime;
  s.gameTimePreset = s.preset;  // play's preset is the one compared
  std::vector<std::shared_ptr<Image>> frames;
  fs::path raw = folder / "frames.rgba";
  {
    // The inner block closes the stream, which flushes the file before ffmpeg reads it. Each frame
    // is 640 * 360 * 4 = 921,600 bytes, and both encoders get the same pixels, prepared outside
    // the timing.
    std::ofstream out(raw, std::ios::binary);
    for (int i = 0; i < 300; ++i) {
      auto img = std::make_shared<Image>();
      img->width = s.width;
      img->height = s.height;
      img->rgba = Frame(s.width, s.height, i);
      out.write(reinterpret_cast<const char*>(img->rgba.data()),
                static_cast<std::streamsize>(img->rgba.size()));
      frames.push_back(img);
    }
  }
  cpu_set_t all;
  // The mask is saved before pinning so that it can be put back after the runs.
  sched_getaffinity(0, sizeof all, &all);
  int core = PinToOneCore();
  std::vector<double> ours, cli, oursCpu, cliCpu;
  std::string kept;
  for (int run = 0; run < runs; ++run) {
    Runtime runtime({.fixedDeltaTime = 1.0f / 30.0f, .seed = 1});
    // The time spans the recorder's construction, all commits and the wait for the result, as the
    // command line's time spans its whole process.
    auto start = Clock::now();
    double cpu = UsageMs(RUSAGE_SELF);
    VideoRecorder recorder(s, folder.string());
    for (auto& f : frames) {
      recorder.Commit(f, recorder.Now());
      runtime.Frame();
    }
    // The result is not there as soon as Finish returns; frames have to keep running until it
    // appears, and that wait belongs to the encoding time.
    recorder.Finish();
    while (!recorder.result()) runtime.Frame();
    ours.push_back(Ms(Clock::now() - start));
    oursCpu.push_back(UsageMs(RUSAGE_SELF) - cpu);
    if (!recorder.result()->ok) return "recorder failed: " + recorder.result()->error;
    kept = (folder / "recorded.mp4").string();
    // The fixed name lets each run replace the file of the one before, so the size reported at the
    // end is the last run's.
    fs::rename(recorder.result()->path, kept);

    // The -g and -keyint_min values of 60 frames are 2 s at 30 fps, matching the recorder's
    // keyframe spacing. taskset puts ffmpeg on the core that the recorder has just used, and the
    // two never run at the same time.
    std::string command = fmt::format(
        "taskset -c {} ffmpeg -nostdin -y -v error -f rawvideo -pix_fmt rgba -s {}x{} -r {} -i '{}' -c:v "
        "libx264 "
        "-preset {} -tune {} -b:v {} -g {} -keyint_min {} -x264-params {} -threads 1 -pix_fmt yuv420p "
        "-movflags +faststart '{}'",
        core, s.width, s.height, s.frameRate, raw.string(), s.preset, s.tune, s.videoBitRate, 60, 60,
        VideoEncoder::kX264Params, (folder / "cli.mp4").string());
    start = Clock::now();
    // The children's total grows with every command run so far, so only the difference across this
    // call belongs to this run.
    cpu = UsageMs(RUSAGE_CHILDREN);
    if (std::system(command.c_str()) != 0) return "the ffmpeg command line failed: " + command;
    cli.push_back(Ms(Clock::now() - start));
    cliCpu.push_back(UsageMs(RUSAGE_CHILDREN) - cpu);
  }
  // LoopPart reads the allowed cores afresh; without this it would find one instead of two.
  RestoreCores(all);
  double a = Median(ours), b = Median(cli);
  double amin = *std::min_element(ours.begin(), ours.end()), bmin = *std::min_element(cli.begin(), cli.end());
  // 300000 / a is 300 frames over a / 1000 seconds: a median of 600 ms gives 2.0 ms per frame and
  // 500 fps.
  return fmt::format(
      "encode  300 frames 640x360, preset {}, tune {}, one core (cpu {}), {} runs each, alternating:\n"
      "        recorder median {:.0f} ms ({:.1f} ms/frame, {:.0f} fps), best {:.0f} ms\n"
      "        ffmpeg CLI median {:.0f} ms, best {:.0f} ms\n"
      "        ratio of medians {:.2f}, of bests {:.2f} (target <= 1.2)\n"
      "        processor time, medians: recorder {:.0f} ms, CLI {:.0f} ms, ratio {:.2f}\n"
      "        file {} bytes (recorder), {} bytes (CLI)\n",
      s.preset, s.tune, core, runs, a, a / 300, 300000 / a, amin, b, bmin, a / b, amin / bmin,
      Median(oursCpu), Median(cliCpu), Median(oursCpu) / Median(cliCpu), fs::file_size(kept),
      fs::file_size(folder / "cli.mp4"));
}

std::string DecodePart(int runs, const fs::path& folder) {
  // 5 s of the same moving pictures, as the recorder writes them.
  std::string path = (folder / "five-seconds.mp4").string();
  {
    RecorderSettings s;
    VideoEncoder encoder;
    bool ok = encoder.Open(s, path);
    // 150 frames at 30 fps make the 5 s. The loop stops at the first failed write, and the file is
    // made before pinning and outside the timing.
    for (int i = 0; ok && i < 150; ++i) ok = encoder.Write(Frame(s.width, s.height, i).data(), false);
    if (!ok || !encoder.Close()) return "decode: " + encoder.error();
  }
  cpu_set_t all;
  sched_getaffinity(0, sizeof all, &all);
  PinToOneCore();
  std::vector<double> whole, seeks, wholeCpu, seeksCpu;
  int frames = 0;
  for (int run = 0; run < runs; ++run) {
    VideoDecoder d;
    auto start = Clock::now();
    double cpu = ThreadCpuMs();
    // Opening the file is part of the measured time, and each run starts with a new decoder.
    if (!d.Open(path)) return "decode: " + d.error();
    std::vector<uint8_t> rgba;
    int index = 0;
    frames = 0;
    while (d.Next(rgba, index)) ++frames;
    whole.push_back(Ms(Clock::now() - start));
    wholeCpu.push_back(ThreadCpuMs() - cpu);
    // For 150 frames this makes 22 seeks, from 0 to 147. Seven does not divide the 60 frames
    // between keyframes, so the targets lie at varying distances from the keyframe before them: 56
    // is 56 frames on, 63 only 3.
    for (int target = 0; target < d.info().frameCount; target += 7) {
      auto t0 = Clock::now();
      double c0 = ThreadCpuMs();
      // Seek alone yields no picture, so the Next that fetches it is timed with it.
      d.Seek(target);
      d.Next(rgba, index);
      seeks.push_back(Ms(Clock::now() - t0));
      seeksCpu.push_back(ThreadCpuMs() - c0);
    }
  }
  // The command line decoding the same file to RGBA on the same core, for scale.
  std::vector<double> cliCpu;
  // The thread is still pinned, so its mask holds a single core and this returns that same one.
  int core = PinToOneCore();
  for (int run = 0; run < runs; ++run) {
    double cpu = UsageMs(RUSAGE_CHILDREN);
    // The null output throws the pictures away, while -pix_fmt rgba keeps the colour conversion in
    // the work, as the decoder here also delivers RGBA.
    std::string command = fmt::format(
        "taskset -c {} ffmpeg -nostdin -v error -threads 1 -i '{}' -pix_fmt rgba -f null -", core, path);
    if (std::system(command.c_str()) != 0) return "the ffmpeg command line failed: " + command;
    cliCpu.push_back(UsageMs(RUSAGE_CHILDREN) - cpu);
  }
  // Through the player on its worker, as the game sees it: SetFrame until the picture shows it.
  std::vector<double> playerSeeks;
  {
    Runtime runtime({.fixedDeltaTime = 0, .seed = 1});
    VideoPlayer player(path);
    // Preparation completes while frames run, so the loop keeps them going until the player is
    // ready or has failed.
    player.Prepare();
    while (!player.isPrepared() && !player.hasFailed()) runtime.Frame(0.001f);
    // The order mixes long jumps both ways with single steps, and takes in the first and last
    // frames and the pair 59 and 60 on either side of a keyframe.
    for (int target : {149, 0, 75, 119, 59, 60, 1, 148, 90, 30}) {
      auto t0 = Clock::now();
      player.SetFrame(target);
      // The game's frames leave the core to the worker between them.
      while (player.shownFrame() != target) {
        // A zero step keeps game time still, so only SetFrame moves the picture.
        runtime.Frame(0.0f);
        // The shown frame is checked only after each sleep, so a seek can read about half a
        // millisecond longer than it took.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
      playerSeeks.push_back(Ms(Clock::now() - t0));
    }
  }
  RestoreCores(all);
  // As an example, 150 frames in 250 ms are 600 fps, and 5 s of film in 0.25 s is 20 times real
  // time.
  double ms = Median(whole);
  return fmt::format(
      "decode  {} frames of 640x360 on one core, median of {}: {:.0f} ms = {:.0f} fps = {:.1f} x real time "
      "(target >= 10)\n"
      "        processor time {:.0f} ms = {:.1f} x real time; the ffmpeg command line on the same file and "
      "core: "
      "{:.0f} ms\n"
      "        decoder seek + picture: median {:.1f} ms, max {:.1f} ms; processor time median {:.1f} ms, max "
      "{:.1f} ms\n"
      "        player SetFrame to picture: median {:.1f} ms, max {:.1f} ms (target <= 50)\n",
      frames, runs, ms, frames * 1000 / ms, (frames / 30.0) / (ms / 1000), Median(wholeCpu),
      (frames / 30.0) / (Median(wholeCpu) / 1000), Median(cliCpu), Median(seeks),
      *std::max_element(seeks.begin(), seeks.end()), Median(seeksCpu),
      *std::max_element(seeksCpu.begin(), seeksCpu.end()), Median(playerSeeks),
      *std::max_element(playerSeeks.begin(), playerSeeks.end()));
}

std::string LoopPart(const fs::path& folder) {
  // A two-core machine: the game and the encoder share these.
  cpu_set_t all, two;
  sched_getaffinity(0, sizeof all, &all);
  CPU_ZERO(&two);
  // Takes the first two allowed cores, or the only one if there is just one.
  for (int c = 0, n = 0; c < CPU_SETSIZE && n < 2; ++c)
    if (CPU_ISSET(c, &all)) CPU_SET(c, &two), ++n;
  sched_setaffinity(0, sizeof two, &two);
  // These choose Mesa's software renderer with one rasterizer thread. They must be set before the
  // window loads the driver, and the final 0 keeps a value the caller has already set.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("LP_NUM_THREADS", "1", 0);

  std::string error;
  // Without vsync the swap does not wait for the display, which leaves the pacing to sleep_until
  // in the loop.
  auto window = Window::Open({.title = "media bench",
                              .width = 1280,
                              .height = 720,
                              .resizable = false,
                              .vsync = false,
                              .allowOffscreen = false},
                             &error);
  if (!window) return "loop: no window (" + error + "); run it under xvfb-run\n";
  std::string result;
  {
    Runtime runtime({.fixedDeltaTime = 0, .seed = 1});
    Screen::SetSize(1280, 720);
    auto gl = GlRenderer::Create(&error);
    if (!gl) return "loop: " + error;
    // Ownership moves to the render system on the next line. This plain pointer is kept to read
    // the statistics and must not be used after SetRenderer(nullptr).
    GlRenderer* renderer = gl.get();
    runtime.Get<RenderSystem>().SetRenderer(std::move(gl));
    auto target = RenderTarget::Create(640, 360);
    Camera* movie;
    {
      Scene::BuildScope scope(runtime.scene());
      Scene& scene = runtime.scene();
      SceneObject& cam = scene.CreateObject("Main Camera");
      cam.tag = "MainCamera";
      cam.transform().SetPosition({0, 8, 14});
      cam.transform().LookAt({0, 0, 0});
      cam.AddComponent<Camera>();
      SceneObject& m = scene.CreateObject("Movie Camera");
      m.transform().SetPosition({6, 4, 8});
      m.transform().LookAt({0, 0, 0});
      movie = &m.AddComponent<Camera>();
      movie->targetTexture = target;
      SceneObject& sun = scene.CreateObject("Sun");
      sun.transform().SetEulerAngles({-50, 30, 0});
      sun.AddComponent<Light>();
      SceneObject& floor = scene.CreateObject("Floor");
      floor.AddComponent<MeshRenderer>(MeshShape::Plane(30, 30), Material::Hex(0x9aa57a));
      // Six columns and five rows, 3 m apart and centred on the origin: box 0 is at x -7.5, z -6
      // and box 29 at x 7.5, z 6.
      for (int i = 0; i < 30; ++i) {
        SceneObject& box = scene.CreateObject("Box");
        box.transform().SetPosition({(i % 6) * 3.0f - 7.5f, 0.5f, (i / 6) * 3.0f - 6});
        box.AddComponent<MeshRenderer>(MeshShape::Cube(), Material::Hex(0x3366cc + i * 0x050302));
      }
    }
    RecorderSettings s;  // real time, as in play
    VideoRecorder recorder(s, folder.string());
    // Listeners around the feed's own time what it does when the target is drawn.
    Clock::time_point before;
    double beforeCpu = 0, handOffCpu = 0;
    std::vector<double> handOff;
    // Has to be added before the feed is created, and its partner after. The measurement relies on
    // listeners being called in the order they were added, so that these two enclose the feed's.
    target->rendered.AddListener([&](RenderTarget&) {
      before = Clock::now();
      beforeCpu = ThreadCpuMs();
    });
    auto feed = std::make_unique<CameraFeed>(recorder, *movie);
    target->rendered.AddListener([&](RenderTarget&) {
      handOff.push_back(Ms(Clock::now() - before));
      handOffCpu = ThreadCpuMs() - beforeCpu;
    });
    std::vector<double> cost, costCpu, frameTimes;
    auto start = Clock::now(), last = start;
    auto next = start;
    while (Clock::now() - start < std::chrono::seconds(5)) {
      // The schedule advances by fixed steps from the start, so one late frame does not shift the
      // later ones; they run without sleeping until the loop has caught up.
      next += std::chrono::microseconds(16667);
      auto now = Clock::now();
      runtime.Frame(static_cast<float>(std::chrono::duration<double>(now - last).count()));
      frameTimes.push_back(Ms(Clock::now() - now));
      last = now;
      double readback = renderer->lastStats().readbackMilliseconds;
      // A frame in which the movie target was not drawn has no hand-off and adds no sample. For
      // the others, the cost is the feed's hand-off plus the renderer's readback time.
      if (!handOff.empty()) {
        cost.push_back(handOff.back() + readback);
        costCpu.push_back(handOffCpu + renderer->lastStats().readbackCpuMilliseconds);
      }
      // Cleared each frame so that an old hand-off is not counted again.
      handOff.clear();
      window->Swap();
      std::this_thread::sleep_until(next);
    }
    // The feed goes first, so the frames run while the recorder finishes cannot hand it more
    // pictures.
    feed.reset();
    recorder.Finish();
    while (!recorder.result()) runtime.Frame(0.001f);
    // Read once the result is there, so the counts include the frames encoded after the loop
    // ended.
    RecorderStats st = recorder.stats();
    result = fmt::format(
        "loop    {} frames in 5 s (paced to at most 60 fps), 1280x720 window + 640x360 movie camera, two "
        "cores:\n"
        "        recorded-frame cost median {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms (targets <= 1, <= 3)\n"
        "        the same in processor time: median {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms\n"
        "        whole frame median {:.1f} ms; committed {}, encoded {}, dropped {} (target 0); file {}\n",
        frameTimes.size(), Median(cost), Percentile(cost, 0.99), *std::max_element(cost.begin(), cost.end()),
        Median(costCpu), Percentile(costCpu, 0.99), *std::max_element(costCpu.begin(), costCpu.end()),
        Median(frameTimes), st.committed, st.encoded, st.dropped,
        recorder.result()->ok ? "ok" : recorder.result()->error);
    runtime.Get<RenderSystem>().SetRenderer(nullptr);
  }
  RestoreCores(all);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::string part = "all";
  int runs = 3;
  // The bound ensures that an option always has a value after it. If one is given twice, the last
  // counts.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--part") part = argv[i + 1];
    if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }
  Log::SetStderrLevel(LogLevel::Error);
  // The process id keeps benchmarks running side by side out of each other's files.
  fs::path folder = fs::temp_directory_path() / fmt::format("pp-bench-media-{}", ::getpid());
  fs::create_directories(folder);
  // A part returns either its figures or a message about what failed. Both are printed the same
  // way, and the parts after it still run.
  if (part == "encode" || part == "all") std::fputs(EncodePart(runs, folder).c_str(), stdout);
  if (part == "decode" || part == "all") std::fputs(DecodePart(runs, folder).c_str(), stdout);
  if (part == "loop" || part == "all") std::fputs(LoopPart(folder).c_str(), stdout);
  fs::remove_all(folder);
  return 0;
}
