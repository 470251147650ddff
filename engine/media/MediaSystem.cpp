/*
 * Advances the listed video players by the frame's delta time in the animation stage and owns two
 * kinds of threads: one per background job, and a pool that takes probes from a shared queue.
 * QueueProbe fills that queue, Run empties it, and WaitForProbes sleeps until it is empty and
 * nothing runs. The queue, busy and stop are shared between threads under the mutex in Probes.
 */
#include "engine/media/MediaSystem.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/media/VideoPlayer.h"
#include "engine/media/VideoProbe.h"

namespace engine {

struct MediaSystem::Probes {
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<std::function<void()>> queue;
  std::vector<std::thread> threads;
  int busy = 0;
  bool stop = false;

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stop || !queue.empty(); });
      // Tested before the queue, so a stopping pool starts no further work.
      if (stop) return;
      std::function<void()> work = std::move(queue.front());
      queue.pop_front();
      ++busy;
      lock.unlock();
      work();
      // Destroys what the job captured while the mutex is free and before the probe counts as
      // finished.
      work = nullptr;
      lock.lock();
      --busy;
      if (busy == 0 && queue.empty()) idle.notify_all();
    }
  }
};

MediaSystem::MediaSystem(Runtime& runtime) : runtime_(runtime), probes_(std::make_unique<Probes>()) {
  hook_ = runtime.AddStageHook(Stage::Animation, [this] {
    // On a fixed frame clock the world runs faster than real time: the
    // probes asked for are waited for, so their results come on the next
    // frame in every run.
    if (runtime_.settings().fixedDeltaTime > 0) WaitForProbes();
    // A player may destroy another from its callbacks.
    PlayerList players = *players_;
    // The loop walks a copy, so callbacks may change the list; the lookup in the live list skips
    // players destroyed meanwhile.
    for (VideoPlayer* p : players)
      if (std::find(players_->begin(), players_->end(), p) != players_->end()) p->Advance(Time::deltaTime());
  });
}

void MediaSystem::RunInBackground(std::function<void()> work) {
  background_.emplace_back(std::move(work));
}

void MediaSystem::QueueProbe(std::function<void()> work) {
  Probes& p = *probes_;
  {
    std::lock_guard lock(p.mutex);
    p.queue.push_back(std::move(work));
    // With two threads, both busy, and one job queued, 0 < 1 starts a third if kProbeThreads
    // allows it.
    const int idleThreads = static_cast<int>(p.threads.size()) - p.busy;
    if (idleThreads < static_cast<int>(p.queue.size()) && static_cast<int>(p.threads.size()) < kProbeThreads)
      p.threads.emplace_back([&p] { p.Run(); });
  }
  p.wake.notify_one();
}

// Must not be called from a probe: its own job keeps busy above 0.
void MediaSystem::WaitForProbes() {
  Probes& p = *probes_;
  std::unique_lock lock(p.mutex);
  p.idle.wait(lock, [&] { return p.busy == 0 && p.queue.empty(); });
}

MediaSystem::~MediaSystem() {
  {
    std::lock_guard lock(probes_->mutex);
    probes_->stop = true;
    probes_->queue.clear();
  }
  probes_->wake.notify_all();
  for (std::thread& t : probes_->threads) t.join();
  // Background jobs get no stop signal, so this waits for each to return.
  for (std::thread& t : background_) t.join();
  runtime_.RemoveStageHook(hook_);
}

MediaSystem* MediaSystem::Current() {
  if (!Runtime::HasCurrent()) return nullptr;
  return &Runtime::Current().Get<MediaSystem>();
}

std::shared_ptr<MainThreadQueue> MainLoopQueue() {
  if (!Runtime::HasCurrent()) return nullptr;
  return Runtime::Current().mainThreadQueue();
}

}  // namespace engine
