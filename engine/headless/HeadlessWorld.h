#pragma once
// The real engine, headless: fixed frame time 1/60 s, a temporary data folder,
// a fixed seed, a captured log, scripted input and a fresh run-state. It draws
// nothing but the render targets that are read (a recording's), off screen
// (HeadlessRenderer.h). Scenario
// scripts, the bot and the tests advance it by frames or seconds and read its
// state, texts, log lines and store.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

class HeadlessWorld {
 public:
  struct Options {
    uint32_t seed = 7;
    // Empty: a fresh temporary folder, removed afterwards. Given: kept.
    std::filesystem::path dataDir;
    // A registered scene to load at once.
    std::string scene;
  };

  HeadlessWorld();
  explicit HeadlessWorld(Options options);
  ~HeadlessWorld();
  HeadlessWorld(const HeadlessWorld&) = delete;
  HeadlessWorld& operator=(const HeadlessWorld&) = delete;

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

  // Whole frames that make up at least `seconds` of frame time.
  static int FramesFor(double seconds);

 private:
  std::unique_ptr<Runtime> runtime_;
  std::shared_ptr<LogCapture> log_;
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
};

// A fresh, empty temporary folder.
std::filesystem::path MakeTempFolder(const std::string& prefix = "pp-test");

}  // namespace engine
