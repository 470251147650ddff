/*
 * Sets up a headless runtime with a data folder and a log capture, and moves it on in whole
 * frames. The folder setting is process-wide and the destructor resets it, so one world must be
 * gone before the next is built.
 */
#include "tests/support/TestWorld.h"

#include <atomic>
#include <cmath>
#include <unistd.h>

#include "engine/core/RunState.h"
#include "engine/services/DataFolder.h"

namespace engine::testing {

std::filesystem::path MakeTempFolder(const std::string& prefix) {
  static std::atomic<int> counter{0};
  auto path = std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A folder left by an earlier process with the same id would otherwise bring its old files
  // along.
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options options) {
  RunState::ResetAll();
  if (options.dataDir.empty()) {
    dataDir_ = MakeTempFolder();
    ownsDataDir_ = true;
  } else {
    dataDir_ = options.dataDir;
    std::filesystem::create_directories(dataDir_);
  }
  // The folder and the log sink are in place before the runtime exists, so its startup and first
  // scene load already use them.
  DataFolder::Set(dataDir_);
  log_ = std::make_shared<LogCapture>();
  Log::AddSink(log_);
  Log::SetStderrLevel(LogLevel::Warning);
  Runtime::Settings settings;
  settings.fixedDeltaTime = kFrameTime;
  settings.seed = options.seed;
  runtime_ = std::make_unique<Runtime>(settings);
  if (!options.scene.empty()) runtime_->LoadSceneNow(options.scene);
}

TestWorld::~TestWorld() {
  // The runtime goes first, while its folder and log capture still exist.
  runtime_.reset();
  Log::RemoveSink(log_);
  DataFolder::Reset();
  if (ownsDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) runtime_->Frame();
}

void TestWorld::Advance(float seconds) {
  // Without the 1e-4, a quotient rounded to 60.00001 would give 61 frames instead of 60.
  int frames = static_cast<int>(std::ceil(seconds / kFrameTime - 1e-4));
  Step(frames);
}

bool TestWorld::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
  int frames = static_cast<int>(std::ceil(maxSeconds / kFrameTime));
  for (int i = 0; i < frames; ++i) {
    if (condition()) return true;
    Step();
  }
  // Catches a condition that the very last frame fulfilled.
  return condition();
}

bool TestWorld::LoadScene(const std::string& name) { return runtime_->LoadSceneNow(name); }

}  // namespace engine::testing
