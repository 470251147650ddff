#pragma once
// A quick look at a video file: its length, its size and one picture, read
// on a worker the whole world shares, for lists of movies.
//
//   row.probe = engine::ProbeVideo(path, [ref](const engine::VideoProbeResult& r) {   // on the main loop
//     if (!ref) return;                                 // the row may be gone
//     if (!r.ok) { ShowUnplayable(r.error); return; }
//     ShowLength(r.info.duration);                      // also frameCount, width, height
//     thumbnail->texture = r.picture;                   // the middle frame, small
//   });
//
// At most kProbeThreads files are decoded at once, whatever the number of
// probes asked for; the rest wait in line, oldest first. A probe reads the
// header, seeks to the middle frame and decodes it, scaled down to at most
// pictureWidth pixels wide (the aspect kept).
//
// The ticket is the caller's interest: destroy it (or Cancel) and a probe
// still waiting is dropped and `done` never runs. On a fixed frame clock
// (tests, scenarios) each frame waits for the probes asked for, so the
// results arrive on the next frame in every run. Without a world the probe
// runs inside the call and `done` with it.
//
// Threads: call and destroy tickets on the main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "engine/media/VideoDecoder.h"

namespace engine {

constexpr int kProbeThreads = 2;

struct VideoProbeResult {
  bool ok = false;
  std::string error;  // why not, when !ok
  VideoInfo info;
  std::shared_ptr<Image> picture;  // the middle frame; null when it could not be decoded
};

class ProbeTicket {
 public:
  ProbeTicket() = default;
  explicit ProbeTicket(std::shared_ptr<std::atomic<bool>> cancelled) : cancelled_(std::move(cancelled)) {}
  ~ProbeTicket() { Cancel(); }
  ProbeTicket(ProbeTicket&&) = default;
  ProbeTicket& operator=(ProbeTicket&& other) {
    Cancel();
    cancelled_ = std::move(other.cancelled_);
    return *this;
  }
  void Cancel() {
    if (cancelled_) cancelled_->store(true);
  }

 private:
  std::shared_ptr<std::atomic<bool>> cancelled_;
};

[[nodiscard]] ProbeTicket ProbeVideo(std::string path, std::function<void(const VideoProbeResult&)> done,
                                     int pictureWidth = 192);

// The work itself, blocking: what the worker runs for each probe.
VideoProbeResult ReadVideoProbe(const std::string& path, int pictureWidth,
                                const std::atomic<bool>* stop = nullptr);

}  // namespace engine
