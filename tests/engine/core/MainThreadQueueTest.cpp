// Work handed back to the main loop from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// Posts closures from worker threads into the runtime's shared queue, then steps a TestWorld and
// checks where, when and in what order they ran. The parameterized test varies threads and posts
// per thread; the others cover work that posts more work and a queue whose world is destroyed.
// Tests keep the queue by shared_ptr so they can still use it after its runtime is gone, when a
// false result from Post tells the poster to stop.
struct PostCase {
  int threads;
  int postsEach;
};

class MainThreadQueuePosts : public ::testing::TestWithParam<PostCase> {};

TEST_P(MainThreadQueuePosts, RunOnTheMainLoopAtThePostedStageInEachThreadsOrder) {
  const auto [threadCount, postsEach] = GetParam();
  TestWorld world;
  Runtime& rt = world.runtime();
  const std::thread::id mainThread = std::this_thread::get_id();

  struct Run {
    int thread, seq;
    bool onMain;
    std::string stage;
  };
  std::vector<Run> runs;  // touched on the main thread only
  std::string stage = "before";
  // The extreme orders bracket the gap between the two stages: work that sees "input" ran after
  // this hook and before the Physics one.
  rt.AddStageHook(
      Stage::Input, [&] { stage = "input"; }, 10000);
  rt.AddStageHook(
      Stage::Physics, [&] { stage = "physics"; }, -10000);

  std::shared_ptr<MainThreadQueue> queue = rt.mainThreadQueue();
  std::vector<std::thread> workers;
  for (int t = 0; t < threadCount; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < postsEach; ++i)
        EXPECT_TRUE(queue->Post([&, t, i] {
          runs.push_back({t, i, std::this_thread::get_id() == mainThread, stage});
        }));
    });
  // Joining first makes the pending count exact and proves that no closure ran on a worker.
  for (auto& w : workers) w.join();
  EXPECT_TRUE(runs.empty()) << "posted work waits for the main loop";
  EXPECT_EQ(queue->pendingCount(), static_cast<size_t>(threadCount * postsEach));

  world.Step();
  ASSERT_EQ(runs.size(), static_cast<size_t>(threadCount * postsEach));
  std::map<int, int> next;
  for (const Run& r : runs) {
    EXPECT_TRUE(r.onMain);
    EXPECT_EQ(r.stage, "input") << "after Input, before Physics";
    // Threads may interleave freely; only the order within one thread is fixed. The map starts
    // each counter at 0, so thread 1's first entry must have seq 0 wherever it lands.
    EXPECT_EQ(r.seq, next[r.thread]++) << "thread " << r.thread << " out of order";
  }
  EXPECT_EQ(queue->pendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Threads, MainThreadQueuePosts,
                         ::testing::Values(PostCase{1, 5}, PostCase{4, 200}, PostCase{8, 50}));

TEST(MainThreadQueue, WorkPostedByWorkRunsNextFrame) {
  TestWorld world;
  auto queue = world.runtime().mainThreadQueue();
  std::vector<int> frames;
  // The inner post arrives while the queue is being drained. A drain that looped until empty would
  // record the same frame twice.
  queue->Post([&] {
    frames.push_back(world.runtime().frameCount);
    queue->Post([&] { frames.push_back(world.runtime().frameCount); });
  });
  world.Step(2);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST(MainThreadQueue, NothingRunsAfterShutdownAndWaitingWorkIsFreed) {
  std::shared_ptr<MainThreadQueue> queue;
  std::atomic<int> ran{0};
  std::weak_ptr<int> capture;
  {
    TestWorld world;
    queue = world.runtime().mainThreadQueue();
    auto held = std::make_shared<int>(1);
    capture = held;
    queue->Post([&ran, held] { ++ran; });
    // The queued closure is now the only owner, so the weak pointer expires exactly when that
    // closure is destroyed.
    held.reset();
    EXPECT_FALSE(capture.expired());
  }
  EXPECT_EQ(ran, 0) << "waiting work is dropped, not run";
  EXPECT_TRUE(capture.expired()) << "and what it held is freed";
  EXPECT_TRUE(queue->isClosed());
  EXPECT_FALSE(queue->Post([&ran] { ++ran; }));
  EXPECT_EQ(queue->Drain(), 0);
  EXPECT_EQ(ran, 0);
}

TEST(MainThreadQueue, AWorkerStillPostingWhileTheWorldGoesStopsCleanly) {
  std::shared_ptr<MainThreadQueue> queue;
  std::atomic<int> ran{0};
  std::atomic<int> posted{0};
  std::optional<std::thread> worker;
  {
    TestWorld world;
    queue = world.runtime().mainThreadQueue();
    worker.emplace([queue, &ran, &posted] {
      while (queue->Post([&ran] { ++ran; })) ++posted;
    });
    while (posted < 100) world.Step();
    // The counter tracks accepted posts, not executed ones; this step runs what was accepted
    // before it, so the count of runs is above zero.
    world.Step();
  }
  worker->join();
  int afterShutdown = ran;
  EXPECT_GT(afterShutdown, 0);
  EXPECT_EQ(queue->Drain(), 0);
  EXPECT_EQ(ran, afterShutdown);
}

}  // namespace
}  // namespace engine
