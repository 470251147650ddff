#pragma once
// The media folder's Runtime service: the clock that advances the video
// players each frame (stage Animation, so that the picture is fresh for
// Render), and the threads of fire-and-forget work such as the warm-up.
// Results reach the main loop through the world's MainThreadQueue.
// Internal to engine/media; the game uses VideoRecorder, VideoPlayer and
// ProbeVideo.
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue;
class Runtime;
class VideoPlayer;

class MediaSystem {
 public:
  explicit MediaSystem(Runtime& runtime);
  ~MediaSystem();
  MediaSystem(const MediaSystem&) = delete;
  MediaSystem& operator=(const MediaSystem&) = delete;

  // Null without a running world.
  static MediaSystem* Current();

  // Runs on a thread of its own, joined at the latest when the world goes.
  void RunInBackground(std::function<void()> work);

  // Runs on one of at most kProbeThreads shared threads (VideoProbe.h), in
  // the order queued; work still waiting when the world goes is dropped.
  void QueueProbe(std::function<void()> work);
  // Until no probe waits or runs.
  void WaitForProbes();

  // The players advanced each frame. A player keeps the weak_ptr and leaves
  // the list when destroyed, whichever of the two goes first.
  using PlayerList = std::vector<VideoPlayer*>;
  std::weak_ptr<PlayerList> players() const { return players_; }

 private:
  Runtime& runtime_;
  std::shared_ptr<PlayerList> players_ = std::make_shared<PlayerList>();
  int hook_ = 0;
  std::vector<std::thread> background_;

  struct Probes;
  std::unique_ptr<Probes> probes_;
};

// The running world's main-thread queue; null without a world.
std::shared_ptr<MainThreadQueue> MainLoopQueue();

}  // namespace engine
