#include "engine/services/Analytics.h"

#include <chrono>
#include <cstdio>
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
  for (auto& p : params) fields[p.name] = p.value;
  line["params"] = std::move(fields);
  line["time"] = UtcNow();
  line["gameTime"] = runtime_.unscaledTime;
  line["session"] = session_;
  // Invalid UTF-8 in a name is replaced rather than thrown over.
  queue_.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  if (queue_.size() > kMaxQueued) queue_.erase(queue_.begin(), queue_.begin() + (queue_.size() - kMaxQueued));
}

bool AnalyticsFacility::Flush() {
  if (queue_.empty()) return true;
  const std::filesystem::path path = file();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string text;
  for (auto& line : queue_) {
    text += line;
    text += '\n';
  }
  bool ok = false;
  if (std::FILE* out = std::fopen(path.c_str(), "ab")) {
    ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    ok = std::fclose(out) == 0 && ok;
  }
  if (!ok) {
    // Said once, not every frame, until a write works again.
    if (!lastWriteFailed_)
      Log::Error("Cannot write analytics events to {}; {} kept for later", path.string(), queue_.size());
    lastWriteFailed_ = true;
    return false;
  }
  lastWriteFailed_ = false;
  queue_.clear();
  return true;
}

}  // namespace engine
