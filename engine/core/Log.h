#pragma once
// The game's log: three levels, written to stderr and to <data>/logs/, with
// extra sinks (a test's capture) added at will.
//
//   engine::Log::Info("Order placed successfully!");
//   engine::Log::Warning("Shelf {} is full", index);   // fmt formatting
// Threads: every call may be made from any thread; sinks are called outside
// the log's lock, from the writing thread, so a sink locks for itself.
#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Keeps every line in memory; tests assert on it.
class LogCapture : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void Write(LogLevel level, std::string_view message) override;
  bool Contains(std::string_view text) const;  // a line equal to text
  bool ContainsSubstring(std::string_view text) const;
  int Count(std::string_view text) const;
  int CountAtLevel(LogLevel level) const;
  std::vector<Line> Lines() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

namespace Log {

void Write(LogLevel level, std::string_view message);
void AddSink(std::shared_ptr<LogSink> sink);
void RemoveSink(const std::shared_ptr<LogSink>& sink);
// Lines below this level are not written to stderr (the file and sinks get all).
void SetStderrLevel(LogLevel level);
// Also append to this file ("" stops). The folder is created. When the file
// cannot be opened, stderr gets every line and one warning says why; false then.
bool SetFile(const std::string& path);

inline void Info(std::string_view message) { Write(LogLevel::Info, message); }
inline void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
inline void Error(std::string_view message) { Write(LogLevel::Error, message); }

template <typename... Args>
  requires(sizeof...(Args) > 0)
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
  requires(sizeof...(Args) > 0)
void Warning(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
  requires(sizeof...(Args) > 0)
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace Log
}  // namespace engine
