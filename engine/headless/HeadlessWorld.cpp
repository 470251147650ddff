/*
 * Builds a world that moves only when its caller steps it. The constructor prepares run-state,
 * data folder and log capture before it creates the Runtime, and the destructor takes the Runtime
 * down before them. Advance and RunUntil turn seconds into whole frames and run them through Step.
 */
#include "engine/headless/HeadlessWorld.h"

#include <unistd.h>

#include <atomic>
#include <cmath>

#include "engine/core/RunState.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/DataFolder.h"

namespace engine {

std::filesystem::path MakeTempFolder(const std::string& prefix) {
  // The process id separates processes and the counter separates calls within one.
  static std::atomic<int> counter{0};
  auto path = std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

HeadlessWorld::HeadlessWorld() : HeadlessWorld(Options{}) {}

HeadlessWorld::HeadlessWorld(Options options) {
  RunState::ResetAll();
  if (options.dataDir.empty()) {
    dataDir_ = MakeTempFolder();
    ownsDataDir_ = true;
  } else {
    dataDir_ = options.dataDir;
    std::filesystem::create_directories(dataDir_);
  }
  DataFolder::Set(dataDir_);
  log_ = std::make_shared<LogCapture>();
  Log::AddSink(log_);
  Log::SetStderrLevel(LogLevel::Warning);
  Runtime::Settings settings;
  settings.fixedDeltaTime = kFrameTime;
  settings.seed = options.seed;
  runtime_ = std::make_unique<Runtime>(settings);
  // Movies filmed headless show the scene; nothing else is drawn.
  runtime_->Get<RenderSystem>().SetRenderer(std::make_unique<HeadlessRenderer>());
  if (!options.scene.empty()) runtime_->LoadSceneNow(options.scene);
}

HeadlessWorld::~HeadlessWorld() {
  runtime_.reset();
  Log::RemoveSink(log_);
  DataFolder::Reset();
  if (ownsDataDir_) {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void HeadlessWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) runtime_->Frame();
}

int HeadlessWorld::FramesFor(double seconds) {
  // The slack stops rounding from costing an extra frame: a quotient of 30.00001 less 0.0001 still
  // rounds up to 30, not 31.
  return static_cast<int>(std::ceil(seconds / kFrameTime - 1e-4));
}

void HeadlessWorld::Advance(float seconds) {
  Step(FramesFor(seconds));
}

bool HeadlessWorld::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
  // The condition is tested before each step and once after the last, so a maxSeconds of 0 still
  // tests it once.
  int frames = static_cast<int>(std::ceil(maxSeconds / kFrameTime));
  for (int i = 0; i < frames; ++i) {
    if (condition()) return true;
    Step();
  }
  return condition();
}

bool HeadlessWorld::LoadScene(const std::string& name) {
  return runtime_->LoadSceneNow(name);
}

}  // namespace engine
