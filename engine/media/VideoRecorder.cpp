#include "engine/media/VideoRecorder.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/media/MediaSystem.h"
#include "engine/media/VideoEncoder.h"

namespace engine {

namespace {

// Pictures waiting for the encoder; at 640 x 360 each is 0.9 MB.
constexpr size_t kQueueCapacity = 8;

constexpr std::string_view kRecordingPrefix = "recording-", kWarmUpPrefix = "warm-up-",
                           kPartSuffix = ".mp4.part";

std::string PartialName(const std::string& folder, std::string_view prefix = kRecordingPrefix) {
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::milliseconds(1);
  std::filesystem::path p = std::filesystem::path(folder) /
                            fmt::format("{}{}-{}-{}{}", prefix, stamp, ::getpid(), ++counter, kPartSuffix);
  return p.string();
}

// Whether the process that named this temporary file may still be writing it.
bool WriterMayRun(const std::string& name, std::string_view prefix) {
  // prefix, stamp, '-', pid, '-', counter, suffix
  const size_t first = name.find('-', prefix.size());
  const size_t second = first == std::string::npos ? first : name.find('-', first + 1);
  if (second == std::string::npos) return false;
  long pid = 0;
  auto [end, ec] = std::from_chars(name.data() + first + 1, name.data() + second, pid);
  if (ec != std::errc() || end != name.data() + second || pid <= 0) return false;
  if (pid == ::getpid()) return true;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The files in `folder` named `prefix...suffix` whose writer has ended.
std::vector<std::string> Abandoned(const std::string& folder, std::string_view prefix) {
  std::vector<std::string> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(kPartSuffix) && !WriterMayRun(name, prefix))
      found.push_back(it->path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

void Remove(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

// Shared by the main loop and the encoder's thread.
struct VideoRecorder::Worker {
  struct Entry {
    std::shared_ptr<const Image> picture;
    bool bottomRowFirst = false;
    int frames = 1;
  };
  RecorderSettings settings;
  std::string path;
  std::shared_ptr<MainThreadQueue> mainLoop;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable room;  // a picture left the queue
  std::deque<Entry> queue;
  bool finish = false, cancel = false;
  std::atomic<int> encoded{0};
  std::thread thread;

  std::optional<RecordingResult> result;  // set by the thread when it ends uncancelled

  void Run() {
    auto encoder = std::make_unique<VideoEncoder>();
    bool failed = !encoder->Open(settings, path);
    if (failed) Log::Error(fmt::format("Recording '{}' failed: {}", path, encoder->error()));
    bool cancelled = false;
    for (;;) {
      Entry entry;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return cancel || finish || !queue.empty(); });
        cancelled = cancel;
        if (cancel || queue.empty()) break;  // cancelled, or finishing with everything written
        entry = std::move(queue.front());
        queue.pop_front();
      }
      room.notify_all();
      // After a failure the pictures are only taken off the queue.
      if (failed) continue;
      failed = !encoder->Write(entry.picture->rgba.data(), entry.bottomRowFirst, entry.frames);
      encoded.store(encoder->framesWritten());
      if (failed) Log::Error(fmt::format("Recording '{}' failed: {}", path, encoder->error()));
    }
    std::string why;
    if (!cancelled && !failed && encoder->framesWritten() == 0) {
      failed = true;
      why = "no picture was recorded";
      Log::Error(fmt::format("Recording '{}' failed: {}", path, why));
    }
    if (!cancelled && !failed) {
      failed = !encoder->Close();
      if (failed) Log::Error(fmt::format("Recording '{}' failed: {}", path, encoder->error()));
    }
    RecordingResult r;
    r.ok = !cancelled && !failed;
    r.path = r.ok ? path : "";
    r.error = !failed ? "" : why.empty() ? encoder->error() : why;
    if (failed)
      r.failure = !why.empty()                  ? RecordingFailure::NoPicture
                  : encoder->systemError() != 0 ? FailureOfSystemError(encoder->systemError())
                                                : RecordingFailure::Encoder;
    encoder.reset();
    if (!r.ok) Remove(path);
    std::lock_guard lock(mutex);
    if (!cancelled) result = std::move(r);
  }
};

VideoRecorder::VideoRecorder(RecorderSettings settings, std::string folder)
    : settings_(std::move(settings)),
      partialPath_(PartialName(folder)),
      alive_(std::make_shared<bool>(true)) {
  worker_ = std::make_shared<Worker>();
  worker_->settings = settings_;
  if (settings_.clock == RecorderClock::GameTime && !settings_.gameTimePreset.empty())
    worker_->settings.preset = settings_.gameTimePreset;
  worker_->path = partialPath_;
  worker_->mainLoop = MainLoopQueue();
  std::weak_ptr<bool> alive = alive_;
  worker_->thread = std::thread([w = worker_.get(), alive, this] {
    w->Run();
    // `this` is touched on the main loop only, and only while the recorder lives.
    if (w->mainLoop)
      w->mainLoop->Post([alive, this] {
        if (!alive.expired()) Deliver();
      });
  });
}

VideoRecorder::~VideoRecorder() {
  alive_.reset();
  {
    std::lock_guard lock(worker_->mutex);
    // A result not yet handed over is abandoned with its file.
    if (!result_) worker_->cancel = true;
    worker_->queue.clear();
  }
  worker_->wake.notify_all();
  if (worker_->thread.joinable()) worker_->thread.join();
  if (!result_) Remove(partialPath_);
}

double VideoRecorder::Now() const {
  if (settings_.clock == RecorderClock::GameTime && Runtime::HasCurrent())
    return Time::unscaledTimeAsDouble();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double VideoRecorder::Elapsed() const {
  return committed_ > 0 ? Now() - startTime_ : 0.0;
}

bool VideoRecorder::WantsPictureAt(double time) const {
  if (finishing_) return false;
  if (settings_.clock != RecorderClock::GameTime || !Runtime::HasCurrent() || committed_ == 0) return true;
  const double step = Runtime::Current().settings().fixedDeltaTime;
  if (step <= 0) return true;
  // The same slots as Commit: wanted when the next picture falls into a later one.
  auto slot = [&](double t) { return std::ceil((t - startTime_) * settings_.frameRate - 1e-3); };
  return slot(time + step) > slot(time);
}

void VideoRecorder::Queue(std::shared_ptr<const Image> picture, bool bottomRowFirst, int frames) {
  if (frames <= 0) return;
  bool full;
  {
    std::unique_lock lock(worker_->mutex);
    // On the game's clock the world does not run in real time: the encoder
    // is waited for, so that every run writes the same file.
    if (settings_.clock == RecorderClock::GameTime)
      worker_->room.wait(lock, [&] { return worker_->queue.size() < kQueueCapacity || worker_->cancel; });
    full = worker_->queue.size() >= kQueueCapacity;
    if (full)
      // The encoder is behind: the picture before stands in for this one, so the length holds.
      worker_->queue.back().frames += frames;
    else
      worker_->queue.push_back({std::move(picture), bottomRowFirst, frames});
  }
  if (full) {
    if (dropped_++ == 0)
      Log::Warning(
          fmt::format("Recording '{}': the encoder fell behind, a picture was dropped", partialPath_));
    return;
  }
  worker_->wake.notify_one();
}

void VideoRecorder::Commit(std::shared_ptr<const Image> picture, double time, bool bottomRowFirst) {
  if (finishing_ || !picture) return;
  if (picture->width != settings_.width || picture->height != settings_.height ||
      picture->rgba.size() < static_cast<size_t>(picture->width) * picture->height * 4) {
    if (!warnedSize_)
      Log::Warning(fmt::format("Recording '{}': a picture of {} x {} is not {} x {}, not recorded",
                               partialPath_, picture->width, picture->height, settings_.width,
                               settings_.height));
    warnedSize_ = true;
    return;
  }
  if (committed_++ == 0) startTime_ = time;
  // The first frame of the file whose time is at or after this picture's; a
  // thousandth of a frame absorbs the clock's rounding.
  auto slot = static_cast<long long>(std::ceil((time - startTime_) * settings_.frameRate - 1e-3));
  if (current_ && slot > framesTaken_) {
    Queue(current_, currentBottomRowFirst_, static_cast<int>(slot - framesTaken_));
    framesTaken_ = slot;
  }
  current_ = std::move(picture);
  currentBottomRowFirst_ = bottomRowFirst;
}

void VideoRecorder::Finish(std::function<void(const RecordingResult&)> done) {
  if (finishing_) return;
  finishing_ = true;
  done_ = std::move(done);
  if (current_) {
    auto end = static_cast<long long>(std::ceil((Now() - startTime_) * settings_.frameRate - 1e-3));
    long long frames = std::max(end - framesTaken_, framesTaken_ == 0 ? 1LL : 0LL);
    Queue(std::move(current_), currentBottomRowFirst_, static_cast<int>(frames));
    framesTaken_ += frames;
  }
  if (dropped_ > 0)
    Log::Warning(fmt::format("Recording '{}': {} pictures dropped while the encoder was behind", partialPath_,
                             dropped_));
  {
    std::lock_guard lock(worker_->mutex);
    worker_->finish = true;
  }
  worker_->wake.notify_all();
  // Without a main loop to hand the result to, it is waited for here.
  if (!worker_->mainLoop) {
    Deliver();
    return;
  }
  // On the game's clock the world does not run in real time: the file is
  // finished here, so that its result (already posted) comes at the next
  // frame in every run, however long the encoder took.
  if (settings_.clock == RecorderClock::GameTime && worker_->thread.joinable()) worker_->thread.join();
}

void VideoRecorder::Deliver() {
  if (worker_->thread.joinable()) worker_->thread.join();
  if (!worker_->result) return;
  result_ = worker_->result;
  // The callback may destroy this recorder: it gets copies and nothing is touched after it.
  if (auto done = std::move(done_)) {
    RecordingResult result = *result_;
    done(result);
  }
}

RecorderStats VideoRecorder::stats() const {
  return {committed_, worker_->encoded.load(), dropped_};
}

}  // namespace engine

namespace engine {

RecordingFailure FailureOfSystemError(int error) {
  switch (error) {
    case 0:
      return RecordingFailure::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return RecordingFailure::DiskFull;
    default:
      return RecordingFailure::FolderNotWritable;
  }
}

std::vector<std::string> VideoRecorder::Leftovers(const std::string& folder) {
  return Abandoned(folder, kRecordingPrefix);
}

void VideoRecorder::WarmUp(const std::string& folder, std::function<void(bool, const std::string&)> done) {
  for (const std::string& left : Abandoned(folder, kWarmUpPrefix)) {
    Remove(left);
    Log::Info(fmt::format("Removed the file of an unfinished encoder warm-up: {}", left));
  }
  MediaSystem* system = MediaSystem::Current();
  std::shared_ptr<MainThreadQueue> mainLoop = MainLoopQueue();
  auto work = [mainLoop, folder, done = std::move(done)] {
    std::string path = PartialName(folder, kWarmUpPrefix);
    RecorderSettings settings;
    std::string error;
    {
      VideoEncoder encoder;
      std::vector<uint8_t> black(static_cast<size_t>(settings.width) * settings.height * 4, 0);
      if (!encoder.Open(settings, path) || !encoder.Write(black.data(), false) || !encoder.Close())
        error = encoder.error();
    }
    Remove(path);
    if (!error.empty()) Log::Warning(fmt::format("Encoder warm-up failed: {}", error));
    if (done && mainLoop)
      mainLoop->Post([done, error] { done(error.empty(), error); });
    else if (done)
      done(error.empty(), error);
  };
  if (system)
    system->RunInBackground(std::move(work));
  else
    work();
}

}  // namespace engine
