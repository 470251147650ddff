/*
 * Game events become JSON lines in memory and are then appended to a file in the data folder.
 * LogEvent builds a line and puts it on two lists: one waits for the disk, the other stays as a
 * record of the run. A stage hook calls Flush when lines are waiting, and the destructor does so a
 * last time. Flush takes off the waiting list just what reached the file, so the next call repeats
 * what failed.
 */
#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/DataFolder.h"

namespace engine {

namespace {

std::string UtcNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  // Taken from the same clock reading as the seconds, so the two cannot disagree at the turn of a
  // second. A count ending in 5007 gives 7, which %03d prints as 007.
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char withMs[48];
  std::snprintf(withMs, sizeof withMs, "%s.%03dZ", text, static_cast<int>(ms));
  return withMs;
}

std::string NewSessionId() {
  std::random_device device;
  std::uniform_int_distribution<uint32_t> draw;
  char text[17];
  std::snprintf(text, sizeof text, "%08x%08x", draw(device), draw(device));
  return text;
}

}  // namespace

AnalyticsFacility::AnalyticsFacility(Runtime& runtime) : runtime_(runtime), session_(NewSessionId()) {
  hookId_ = runtime_.AddStageHook(
      Stage::Audio,
      [this] {
        if (!queue_.empty()) Flush();
      },
      1000);
}

AnalyticsFacility::~AnalyticsFacility() {
  // The hook captures this, so it has to go before the members do.
  runtime_.RemoveStageHook(hookId_);
  if (!queue_.empty()) Flush();
}

std::filesystem::path AnalyticsFacility::DefaultFile() {
  return DataFolder::Get() / "analytics.jsonl";
}
std::filesystem::path AnalyticsFacility::file() const {
  return DefaultFile();
}

void AnalyticsFacility::LogEvent(std::string_view name, std::vector<AnalyticsParam> params) {
  if (name.empty()) {
    Log::Warning("An analytics event needs a name; the event was not recorded");
    return;
  }
  nlohmann::ordered_json line;
  line["event"] = std::string(name);
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  // A parameter name given twice keeps its first place and its last value.
  for (auto& p : params) fields[p.name] = p.value;
  line["params"] = std::move(fields);
  line["time"] = UtcNow();
  line["gameTime"] = runtime_.unscaledTime;
  line["session"] = session_;
  // Invalid UTF-8 in a name is replaced rather than thrown over.
  queue_.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  logged_.push_back(queue_.back());
  // Runs after each event, so one line goes at a time: at 10001 lines the oldest is erased. The
  // record of the run needs this even when writing works.
  for (auto* lines : {&queue_, &logged_})
    if (lines->size() > kMaxQueued)
      lines->erase(lines->begin(), lines->begin() + (lines->size() - kMaxQueued));
}

bool AnalyticsFacility::Flush() {
  if (queue_.empty()) return true;
  const std::filesystem::path path = file();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string problem;
  size_t written = 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) problem = std::strerror(errno);
  // One write call per line; a line cut short by a full disk is cut off again,
  // so the file only ever holds whole lines.
  while (fd >= 0 && written < queue_.size()) {
    const std::string line = queue_[written] + '\n';
    // The file's length before this line, which is where ftruncate cuts if just part of it gets
    // written.
    const off_t start = ::lseek(fd, 0, SEEK_END);
    ssize_t n;
    do n = ::write(fd, line.data(), line.size());
    while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(line.size())) {
      ++written;
      continue;
    }
    problem = n < 0 ? std::strerror(errno) : "the disk is full";
    if (n > 0 && start >= 0 && ::ftruncate(fd, start) != 0)
      Log::Error("Cannot cut a half-written analytics line off {}: {}", path.string(), std::strerror(errno));
    break;
  }
  if (fd >= 0 && ::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
  // Lines already in the file go even when a later one failed, so they are not written twice: with
  // 5 queued and 3 written, 2 stay.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(written));
  if (!queue_.empty()) {
    // Said once, not every frame, until a write works again.
    if (!lastWriteFailed_)
      Log::Error("Cannot write analytics events to {} ({}); {} kept for later", path.string(), problem,
                 queue_.size());
    lastWriteFailed_ = true;
    return false;
  }
  lastWriteFailed_ = false;
  return true;
}

}  // namespace engine
