#pragma once
// A local usage-analytics facility: named events with named integer
// parameters, queued and appended as JSON Lines to <data>/analytics.jsonl.
// Nothing leaves the machine. A Runtime service:
//
//   auto& analytics = engine::Runtime::Current().Get<engine::AnalyticsFacility>();
//   analytics.LogEvent("Mode", {{"Mode_NO", 1}});
//
// One line per event, in the order logged:
//   {"event":"Mode","params":{"Mode_NO":1},"time":"2026-12-22T21:50:00.123Z","gameTime":12.5,"session":"..."}
// The queue is written at the end of every frame in which something was
// logged, and when the facility goes. A file that cannot be written keeps the
// events queued (one error in the log) and is tried again the next frame.
// Threads: main thread only (the queue has no lock and events read the game
// clock); a worker posts its event through the main-thread queue
// (engine/core/MainThreadQueue.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Runtime;

struct AnalyticsParam {
  std::string name;
  int64_t value = 0;
};

class AnalyticsFacility {
 public:
  explicit AnalyticsFacility(Runtime& runtime);
  ~AnalyticsFacility();
  AnalyticsFacility(const AnalyticsFacility&) = delete;
  AnalyticsFacility& operator=(const AnalyticsFacility&) = delete;

  // An empty event name is refused with a warning.
  void LogEvent(std::string_view name, std::vector<AnalyticsParam> params = {});
  void LogEvent(std::string_view name, std::string_view param, int64_t value) {
    LogEvent(name, {{std::string(param), value}});
  }
  // Appends what is queued now; false (events kept) when the file cannot be written.
  bool Flush();

  // <data folder>/analytics.jsonl
  static std::filesystem::path DefaultFile();
  std::filesystem::path file() const;
  size_t queuedCount() const { return queue_.size(); }
  // Every line logged in this run, as it goes to the file (the latest
  // kMaxQueued of them), so a script can check what was sent.
  const std::vector<std::string>& loggedLines() const { return logged_; }
  const std::string& sessionId() const { return session_; }

  // A queue that cannot be written is cut to this many events, oldest first out.
  static constexpr size_t kMaxQueued = 10000;

 private:
  Runtime& runtime_;
  int hookId_ = 0;
  std::string session_;
  std::vector<std::string> queue_;  // lines, without the newline
  std::vector<std::string> logged_;
  bool lastWriteFailed_ = false;
};

}  // namespace engine
