#pragma once
// The way back to the main loop: any thread posts work, the main loop runs it
// at one fixed point of the frame (stage Posted, between Input and Physics;
// see Runtime.h), in the order it was posted.
//
//   // on the main thread, before starting the worker:
//   std::shared_ptr<engine::MainThreadQueue> queue = engine::Runtime::Current().mainThreadQueue();
//   // on the worker:
//   queue->Post([ref = engine::Ref<Recorder>(recorder), file] {
//     if (Recorder* r = ref.get()) r->Finished(file);   // the component may be gone by now
//   });
//
// Thread rules: Post and isClosed may be called from any thread; Drain and
// Close belong to the main loop (the Runtime calls them). Work runs on the
// main thread only, so it may touch scene objects and main-thread services.
// Workers keep the shared_ptr, never a reference to the Runtime: the queue
// outlives the world it belongs to.
//
// Shutdown: when its Runtime goes, the queue is closed before anything else
// is torn down. Work still waiting is dropped without running, and every
// later Post is dropped too (Post returns false), so a worker finishing late
// never reaches a world that is gone. Dropped work is destroyed on the thread
// that dropped it, outside the queue's lock.
//
// Work posted while the queue drains (by work it runs) waits for the next frame.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  // Any thread. False (and the work is dropped) once the queue is closed.
  bool Post(std::function<void()> work);
  // Main thread: runs the work posted before this call, oldest first.
  // Returns how many ran.
  int Drain();
  // Main thread: drops what waits and refuses everything from now on.
  void Close();
  bool isClosed() const;
  size_t pendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  bool closed_ = false;
};

}  // namespace engine
