/*
 * Plays a video by splitting the work between a decoding thread and the main loop, which share a
 * small queue of pictures under one mutex. Prepare starts the thread, and Advance picks up its
 * verdict on the header, moves the play position and then takes the pictures that have come due.
 * Each seek raises a generation number, so that pictures decoded for an older position can be told
 * apart and dropped. Pixel buffers circulate between queue, texture and a spare list instead of
 * being allocated for each frame.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/media/MediaSystem.h"

namespace engine {

namespace {
// Decoded frames kept ahead of the play position (0.9 MB each at 640 x 360).
constexpr size_t kAhead = 4;

bool FixedClock() {
  return Runtime::HasCurrent() && Runtime::Current().settings().fixedDeltaTime > 0;
}
}  // namespace

struct VideoPlayer::Worker {
  struct Picture {
    int generation;
    int index;
    std::vector<uint8_t> rgba;
  };
  struct Prepared {
    bool ok;
    std::string error;
    VideoInfo info;
  };

  std::string path;
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable wake;     // for the worker: room, a seek, or stop
  std::condition_variable decoded;  // for the main loop: a picture is ready
  bool started = false;
  std::optional<Prepared> prepared;  // the header's verdict, taken by the main loop
  bool seekPending = false;
  int seekTo = 0;
  int generation = 0;
  bool ended = false;
  std::deque<Picture> ready;
  std::vector<std::vector<uint8_t>> spare;
  std::thread thread;

  void Run() {
    VideoDecoder decoder;
    bool ok = decoder.Open(path, &stop);
    {
      std::lock_guard lock(mutex);
      prepared = Prepared{ok, decoder.error(), decoder.info()};
    }
    decoded.notify_all();
    if (!ok) return;
    // Starts equal to the shared generation, so decoding runs from the file's beginning without a
    // first seek.
    int decodingGeneration = 0;
    for (;;) {
      std::vector<uint8_t> buffer;
      {
        std::unique_lock lock(mutex);
        // Sleeps while the queue is full or the file has ended; a seek wakes it in both cases,
        // since it makes the queued pictures useless and can leave the end behind.
        wake.wait(lock, [&] { return stop || seekPending || (ready.size() < kAhead && !ended); });
        if (stop) return;
        if (seekPending) {
          seekPending = false;
          // Taken under the same lock as the target, so the pictures that follow carry the number
          // of the seek they belong to.
          decodingGeneration = generation;
          ended = false;
          int to = seekTo;
          // Seeking can take long, so the lock is released to keep the main loop from blocking on
          // it.
          lock.unlock();
          if (!decoder.Seek(to)) {
            Log::Error(fmt::format("Video {}", decoder.error()));
            lock.lock();
            ended = true;
            decoded.notify_all();
            continue;
          }
          lock.lock();
        }
        if (!spare.empty()) {
          buffer = std::move(spare.back());
          spare.pop_back();
        }
      }
      int index = 0;
      bool got = decoder.Next(buffer, index);
      if (!got && !decoder.error().empty()) Log::Error(fmt::format("Video {}", decoder.error()));
      std::lock_guard lock(mutex);
      // Checked again because the lock was free during decoding: if frame 10 was being decoded
      // when a seek to 75 arrived, queueing it now would put an outdated picture in front.
      if (decodingGeneration != generation || seekPending) continue;  // a seek came in meanwhile
      if (got)
        ready.push_back({decodingGeneration, index, std::move(buffer)});
      else
        ended = true;
      decoded.notify_all();
    }
  }
};

VideoPlayer::VideoPlayer(std::string path)
    : path_(std::move(path)), texture_(Image::Create(1, 1, 0x000000ffu)) {
  texture_->name = "video";
  if (MediaSystem* system = MediaSystem::Current()) {
    // Held weakly, so the destructor can tell when the list went away before the player.
    list_ = system->players();
    if (auto list = list_.lock()) list->push_back(this);
  }
}

VideoPlayer::~VideoPlayer() {
  if (auto list = list_.lock()) std::erase(*list, this);
  if (worker_) {
    worker_->stop = true;
    { std::lock_guard lock(worker_->mutex); }
    worker_->wake.notify_all();
    if (worker_->thread.joinable()) worker_->thread.join();
  }
}

void VideoPlayer::Prepare(std::function<void(bool, const std::string&)> done) {
  // A failed player stays failed: its error blocks another attempt.
  if (preparing_ || prepared_ || !error_.empty()) return;
  preparing_ = true;
  done_ = std::move(done);
  worker_ = std::make_shared<Worker>();
  worker_->path = path_;
  // The raw pointer stays valid because the destructor joins the thread before the worker is
  // released.
  worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
}

void VideoPlayer::OnPrepared(bool ok, const std::string& error, const VideoInfo& info) {
  preparing_ = false;
  if (!ok) {
    error_ = error;
    playing_ = wantsPlay_ = false;
    Log::Error(fmt::format("Video cannot be played: {}", error));
  } else {
    info_ = info;
    prepared_ = true;
    // What was asked before the header came in.
    if (requested_ > 0) SetFrame(requested_);
    if (wantsPlay_) Play();
  }
  // Runs last and from a local, since the callback may destroy the player along with done_.
  if (auto done = std::move(done_)) done(ok, error);
}

void VideoPlayer::Play() {
  if (!prepared_) {
    wantsPlay_ = true;
    return;
  }
  wantsPlay_ = false;
  // Played again after the end: from the start.
  if (!playing_ && frame() >= info_.frameCount - 1) SetFrame(0);
  playing_ = true;
}

void VideoPlayer::Pause() {
  wantsPlay_ = false;
  playing_ = false;
}

int VideoPlayer::frame() const {
  if (!prepared_) return requested_;
  // The small addend absorbs rounding: a position set from frame 75 might multiply back to
  // 74.9999999, which floor would turn into 74.
  int at = static_cast<int>(std::floor(position_ * info_.frameRate + 1e-6));
  return std::clamp(at, 0, std::max(info_.frameCount - 1, 0));
}

void VideoPlayer::SetFrame(int index) {
  if (!prepared_) {
    requested_ = std::max(index, 0);
    return;
  }
  index = std::clamp(index, 0, std::max(info_.frameCount - 1, 0));
  position_ = index / info_.frameRate;
  Request(index);
}

// Needs the worker, so it is called only once prepared. Target, generation and emptied queue
// change under one lock, so the worker never sees a new target beside old pictures.
void VideoPlayer::Request(int index) {
  requested_ = index;
  {
    std::lock_guard lock(worker_->mutex);
    ++worker_->generation;
    worker_->seekPending = true;
    worker_->seekTo = index;
    for (auto& p : worker_->ready) worker_->spare.push_back(std::move(p.rgba));
    worker_->ready.clear();
  }
  worker_->wake.notify_one();
}

void VideoPlayer::Advance(float seconds) {
  if (preparing_) {
    std::optional<Worker::Prepared> verdict;
    {
      std::unique_lock lock(worker_->mutex);
      // On a fixed frame clock the header is waited for, as the pictures are.
      if (FixedClock())
        worker_->decoded.wait_for(lock, std::chrono::seconds(2),
                                  [&] { return worker_->prepared.has_value(); });
      verdict.swap(worker_->prepared);
    }
    // The callback may destroy this player (a row that only wanted the length).
    std::weak_ptr<bool> alive = alive_;
    if (verdict) OnPrepared(verdict->ok, verdict->error, verdict->info);
    if (alive.expired()) return;
  }
  if (!prepared_) return;
  if (playing_) {
    position_ += std::max(seconds, 0.0f);
    // The last frame keeps its full duration: 90 frames at 30 per second end at 3.0 s, not at 89 /
    // 30. Looping from 3.05 s goes on at 0.05 s, which is frame 1, and needs a seek because the
    // decoder has run to the end.
    double end = info_.frameCount / info_.frameRate;
    if (position_ >= end) {
      if (isLooping) {
        position_ = std::fmod(position_, end);
        Request(frame());
      } else {
        position_ = (info_.frameCount - 1) / info_.frameRate;
        playing_ = false;
      }
    }
  }
  Take();
}

// Takes the newest queued picture that is not later than the due frame. Those it skips over go
// back to the spare list, so a slow main loop drops frames rather than falling behind.
void VideoPlayer::Take() {
  int due = frame();
  if (shownFrame_ == due) return;
  // On a fixed frame clock the world runs faster than real time: the picture
  // is waited for, so that every run shows the same one.
  bool wait = FixedClock();
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  std::optional<Worker::Picture> picture;
  {
    std::unique_lock lock(worker_->mutex);
    for (;;) {
      int generation = worker_->generation;
      while (!worker_->ready.empty()) {
        Worker::Picture& front = worker_->ready.front();
        if (front.generation != generation) {
          worker_->spare.push_back(std::move(front.rgba));
        } else if (front.index <= due) {
          if (picture) worker_->spare.push_back(std::move(picture->rgba));
          picture = std::move(front);
        } else {
          break;
        }
        worker_->ready.pop_front();
      }
      // Nothing better can come once the exact frame is here, a later one heads the queue, or the
      // file has ended. An end noted before a pending seek does not count, as the worker clears it
      // only when it takes that seek.
      bool settled = (picture && picture->index == due) || !worker_->ready.empty() ||
                     (worker_->ended && !worker_->seekPending);
      if (!wait || settled) break;
      // The loop above has just made room, and a worker asleep on a full queue has to hear of it
      // before this thread waits for it.
      worker_->wake.notify_one();
      if (worker_->decoded.wait_until(lock, giveUp) == std::cv_status::timeout) break;
    }
    if (picture) {
      // The picture's old pixels go back to the worker for a later frame.
      std::swap(texture_->rgba, picture->rgba);
      // After the swap this holds the texture's former pixels; the size check keeps the initial 1
      // x 1 image out of the spare list.
      if (picture->rgba.size() == texture_->rgba.size()) worker_->spare.push_back(std::move(picture->rgba));
    }
  }
  worker_->wake.notify_one();
  // With nothing due yet the texture keeps its picture, and the next Advance tries again.
  if (!picture) return;
  texture_->width = info_.width;
  texture_->height = info_.height;
  texture_->Touch();
  shownFrame_ = picture->index;
}

}  // namespace engine
