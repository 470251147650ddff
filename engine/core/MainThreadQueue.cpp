#include "engine/core/MainThreadQueue.h"

#include <utility>

namespace engine {

bool MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return false;
  {
    std::lock_guard lock(mutex_);
    if (!closed_) {
      pending_.push_back(std::move(work));
      return true;
    }
  }
  return false;  // `work` is destroyed here, outside the lock
}

int MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  int ran = 0;
  for (auto& work : batch) {
    // Work may close the queue (a quit): what follows it is dropped.
    if (isClosed()) break;
    work();
    ++ran;
  }
  return ran;
}

void MainThreadQueue::Close() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(pending_);
  }
}

bool MainThreadQueue::isClosed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

size_t MainThreadQueue::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace engine
