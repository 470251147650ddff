/*
 * Sends each log line to standard error, an optional file and the added sinks, and provides a sink
 * that keeps lines in memory. Write does the first two under one lock, then calls a copy of the
 * sink list with that lock released. The functions that change the shared state take the same
 * lock.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void LogCapture::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(message)});
}

// No lock here: Count takes it, and this mutex cannot be locked twice by one thread.
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsSubstring(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

int LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

int LogCapture::CountAtLevel(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

namespace {

// The recorder finishes files on a worker thread, so the log takes a lock.
struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  LogLevel stderrLevel = LogLevel::Info;
  std::ofstream file;
};

LogState& State() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static LogState state;
  return state;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view message) {
  auto& s = State();
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (level >= s.stderrLevel) {
      // A string_view need not end in a null character, so its length is passed as the precision.
      std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                   message.data());
    }
    if (s.file.is_open()) {
      s.file << '[' << LogLevelName(level) << "] " << message << '\n';
      s.file.flush();
    }
    // The copied pointers keep a sink alive through its call even if RemoveSink runs meanwhile;
    // such a sink can still get this line.
    sinks = s.sinks;
  }
  for (auto& sink : sinks) sink->Write(level, message);
}

void AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(State().mutex);
  State().sinks.push_back(std::move(sink));
}

void RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void SetStderrLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().stderrLevel = level;
}

bool SetFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  std::error_code ec;
  // The error code stops a failure from throwing. The open below decides the result; ec only
  // serves the message.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Cleared so that a value left by an earlier call is not reported as the cause.
  errno = 0;
  s.file.open(path, std::ios::app);
  if (s.file.is_open()) return true;
  // Without the file every line still reaches standard error, and it says why once.
  std::string why = ec ? ec.message() : errno ? std::strerror(errno) : "unknown error";
  s.stderrLevel = LogLevel::Info;
  // Printed directly because the lock is held; Log::Warning would try to take it again.
  std::fprintf(stderr, "[warning] Cannot open the log file %s (%s); the log goes to standard error only\n",
               path.c_str(), why.c_str());
  return false;
}

}  // namespace Log
}  // namespace engine
