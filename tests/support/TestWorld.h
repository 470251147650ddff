#pragma once
// The real engine, headless: fixed frame time 1/60 s, a temporary data folder,
// a fixed seed, a captured log and a fresh run-state. Tests advance it by
// frames or seconds and assert on state, texts, log lines and the store.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::testing {

class TestWorld {
 public:
  struct Options {
    uint32_t seed = 7;
    // Empty: a fresh temporary folder, removed afterwards. Given: kept.
    std::filesystem::path dataDir;
    // A registered scene to load at once.
    std::string scene;
  };

  TestWorld();
  explicit TestWorld(Options options);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  static constexpr float kFrameTime = 1.0f / 60.0f;

  Runtime& runtime() { return *runtime_; }
  Scene& scene() { return runtime_->scene(); }
  LogCapture& log() { return *log_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  void Step(int frames = 1);
  // Runs whole frames until at least `seconds` of frame time have passed.
  void Advance(float seconds);
  // Steps until the condition holds; false if it did not within maxSeconds.
  bool RunUntil(const std::function<bool()>& condition, float maxSeconds);
  bool LoadScene(const std::string& name);

 private:
  std::unique_ptr<Runtime> runtime_;
  std::shared_ptr<LogCapture> log_;
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
};

// A fresh, empty temporary folder.
std::filesystem::path MakeTempFolder(const std::string& prefix = "pp-test");

}  // namespace engine::testing
