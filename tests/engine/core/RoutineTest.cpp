// Routines and delayed calls: when they resume, who owns them, how they end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::TestWorld;

// Drives coroutine routines and delayed calls on a component and checks the frame and order in
// which they resume. Most tests start work on a Host, advance a TestWorld by steps or seconds, and
// compare the marks the work left behind. The expected frame numbers rest on a fixed step of 1/60
// second and a frame count that starts at zero with the world. Ownership runs through the whole
// set: a routine or delayed call lasts no longer than the active life of its component, while
// handles can still be queried afterwards.
struct Host : Component {
  std::vector<std::string> steps;
  std::vector<int> frames;
  // Pushes to both vectors, so frames[i] is the frame of steps[i] as long as nothing else writes
  // to steps.
  void Mark(std::string s) {
    steps.push_back(std::move(s));
    frames.push_back(Time::frameCount());
  }
};

Host& MakeHost(TestWorld& world, const char* name = "Host") {
  return world.scene().CreateObject(name).AddComponent<Host>();
}

TEST(CoreRoutine, FirstStepRunsInsideStartRoutine) {
  TestWorld world;
  Host& h = MakeHost(world);
  // The host is a parameter because a coroutine keeps its parameters in its own frame. Captures
  // stay in the lambda object, which then has to outlive the routine.
  auto body = [](Host& h) -> Routine {
    h.Mark("a");
    co_await NextFrame();
    h.Mark("b");
  };
  // The body runs up to its first co_await before this call returns, so "a" is there without a
  // step.
  RoutineHandle r = h.StartRoutine(body(h));
  EXPECT_THAT(h.steps, ElementsAre("a"));
  EXPECT_TRUE(r.IsRunning());
  world.Step();
  EXPECT_THAT(h.steps, ElementsAre("a", "b"));
  EXPECT_FALSE(r.IsRunning());
}

TEST(CoreRoutine, RoutineWithoutWaitsEndsInsideStartRoutine) {
  TestWorld world;
  Host& h = MakeHost(world);
  auto body = [](Host& h) -> Routine {
    h.Mark("only");
    co_return;
  };
  RoutineHandle r = h.StartRoutine(body(h));
  EXPECT_THAT(h.steps, ElementsAre("only"));
  EXPECT_FALSE(r.IsRunning());
  EXPECT_EQ(world.runtime().runningRoutineCount(), 0);
}

TEST(CoreRoutine, NextFrameResumesAfterTheUpdatesOfTheNextFrame) {
  TestWorld world;
  struct Updater : Component {
    std::vector<std::string>* log;
    void OnUpdate() override { log->push_back("update"); }
  };
  Host& h = MakeHost(world);
  // Updates and resumes go into one list, which makes their relative order within a frame visible.
  h.object().AddComponent<Updater>().log = &h.steps;
  world.Step();
  h.steps.clear();
  auto body = [](Host& h) -> Routine {
    for (int i = 0; i < 2; ++i) {
      co_await NextFrame();
      h.Mark("resume");
    }
  };
  h.StartRoutine(body(h));
  world.Step(2);
  EXPECT_THAT(h.steps, ElementsAre("update", "resume", "update", "resume"));
}

TEST(CoreRoutine, SecondsWaitsForScaledTime) {
  TestWorld world;
  Host& h = MakeHost(world);
  auto body = [](Host& h) -> Routine {
    co_await Seconds(1.0f);
    h.Mark("scaled");
  };
  h.StartRoutine(body(h));
  // 59 steps give 59/60 of a second, just short of the wait; the 60th completes it.
  world.Step(59);
  EXPECT_TRUE(h.steps.empty());
  world.Step();
  EXPECT_THAT(h.steps, ElementsAre("scaled"));
  EXPECT_EQ(h.frames[0], 60);
}

TEST(CoreRoutine, TimeScaleZeroStopsScaledWaitsButNotRealtimeOnes) {
  TestWorld world;
  Host& h = MakeHost(world);
  auto scaled = [](Host& h) -> Routine {
    co_await Seconds(0.5f);
    h.Mark("scaled");
  };
  auto real = [](Host& h) -> Routine {
    co_await SecondsRealtime(0.5f);
    h.Mark("real");
  };
  // Scaled time stands still from here, so the two seconds below count for nothing towards the 0.5
  // second scaled wait.
  Time::SetTimeScale(0);
  h.StartRoutine(scaled(h));
  h.StartRoutine(real(h));
  world.Advance(2.0f);
  EXPECT_THAT(h.steps, ElementsAre("real"));
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
  Time::SetTimeScale(2);
  // At scale 2, 0.26 real seconds are 0.52 scaled ones, just past the 0.5 that is still owed in
  // full.
  world.Advance(0.26f);
  EXPECT_THAT(h.steps, ElementsAre("real", "scaled")) << "double speed halves the wait";
}

TEST(CoreRoutine, UntilIsCheckedOnceAFrameFromTheNextOne) {
  TestWorld world;
  Host& h = MakeHost(world);
  bool ready = true;
  int checks = 0;
  auto body = [&](Host& h) -> Routine {
    co_await Until([&] {
      ++checks;
      return ready;
    });
    h.Mark("go");
  };
  ready = false;
  h.StartRoutine(body(h));
  // Starting the routine does not call the predicate. Three steps give three checks, the fourth
  // succeeds, and a fifth step leaves the count at 4.
  EXPECT_EQ(checks, 0);
  world.Step(3);
  EXPECT_EQ(checks, 3);
  EXPECT_TRUE(h.steps.empty());
  ready = true;
  world.Step();
  EXPECT_THAT(h.steps, ElementsAre("go"));
  world.Step();
  EXPECT_EQ(checks, 4);
}

TEST(CoreRoutine, AwaitingAHandleWaitsForThatRoutine) {
  TestWorld world;
  Host& h = MakeHost(world);
  auto inner = [](Host& h) -> Routine {
    h.Mark("inner start");
    co_await Seconds(0.25f);
    h.Mark("inner end");
  };
  auto outer = [&](Host& h) -> Routine {
    h.Mark("outer start");
    // The inner routine runs to its own first wait inside this call, so "inner start" is recorded
    // before the outer one suspends.
    co_await h.StartRoutine(inner(h));
    h.Mark("outer end");
    // A routine that has already ended is no wait at all.
    RoutineHandle done = h.StartRoutine([](Host& h) -> Routine {
      h.Mark("instant");
      co_return;
    }(h));
    co_await done;
    h.Mark("after instant");
  };
  h.StartRoutine(outer(h));
  EXPECT_THAT(h.steps, ElementsAre("outer start", "inner start"));
  world.Advance(0.5f);
  EXPECT_THAT(h.steps, ElementsAre("outer start", "inner start", "inner end", "outer end", "instant", "after instant"));
  // The outer routine may resume in the frame the inner one ends or in the next, but no later.
  EXPECT_LE(h.frames[3] - h.frames[2], 1);
}

TEST(CoreRoutine, StopRoutineAndStopAllEndThemEarly) {
  TestWorld world;
  Host& h = MakeHost(world);
  auto ticker = [](Host& h, std::string name) -> Routine {
    while (true) {
      co_await NextFrame();
      h.Mark(name);
    }
  };
  RoutineHandle a = h.StartRoutine(ticker(h, "a"));
  RoutineHandle b = h.StartRoutine(ticker(h, "b"));
  world.Step();
  h.StopRoutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  world.Step();
  // The first step gives "a" and "b" in starting order; the second gives only "b".
  EXPECT_THAT(h.steps, ElementsAre("a", "b", "b"));
  h.StopAllRoutines();
  world.Step();
  EXPECT_FALSE(b.IsRunning());
  EXPECT_EQ(h.steps.size(), 3u);
  h.StopRoutine(a);               // stopping twice is harmless
  h.StopRoutine(RoutineHandle());  // so is stopping nothing
}

TEST(CoreRoutine, ARoutineCanStopItself) {
  TestWorld world;
  Host& h = MakeHost(world);
  // Captured by reference because the handle is assigned only after the first step has run inside
  // StartRoutine. The routine must therefore pass a wait before it uses the handle.
  RoutineHandle self;
  auto body = [&](Host& h) -> Routine {
    h.Mark("1");
    co_await NextFrame();
    h.StopRoutine(self);
    h.Mark("2");  // the current step still finishes
    co_await NextFrame();
    h.Mark("never");
  };
  self = h.StartRoutine(body(h));
  world.Step(3);
  EXPECT_THAT(h.steps, ElementsAre("1", "2"));
  EXPECT_FALSE(self.IsRunning());

  auto all = [](Host& h) -> Routine {
    co_await NextFrame();
    // The calling routine is among those stopped; it runs on to its next co_await and is not
    // resumed from there.
    h.StopAllRoutines();
    co_await NextFrame();
    h.Mark("never");
  };
  RoutineHandle r = h.StartRoutine(all(h));
  world.Step(3);
  EXPECT_FALSE(r.IsRunning());
  EXPECT_THAT(h.steps, ElementsAre("1", "2"));
}

// Each way of ending the owner ends its routines and delayed calls.
struct OwnerEnd {
  const char* name;
  std::function<void(Host&)> end;
};
class CoreRoutineOwner : public ::testing::TestWithParam<OwnerEnd> {};

TEST_P(CoreRoutineOwner, RoutinesAndDelayedCallsEndWithTheirComponent) {
  TestWorld world;
  Host& h = MakeHost(world);
  // A control on a separate object: if its routine stopped too, the test would be measuring a
  // stalled loop, not the end of the owner.
  Host& other = MakeHost(world, "Other");
  int ticks = 0, calls = 0, otherTicks = 0;
  auto ticker = [](int& n) -> Routine {
    while (true) {
      co_await NextFrame();
      ++n;
    }
  };
  RoutineHandle r = h.StartRoutine(ticker(ticks));
  other.StartRoutine(ticker(otherTicks));
  // Both delays are longer than the two steps taken around the owner's end, about 0.03 seconds, so
  // a call that fires at all has outlived its owner.
  h.Invoke(0.5f, [&] { ++calls; });
  h.InvokeRepeating(0.1f, 0.1f, [&] { ++calls; });
  world.Step();
  GetParam().end(h);
  world.Step();
  // Read one step after the end, since a destroy may take effect only during that step. That
  // allows at most two ticks, one for each step. The host may be gone by now, so only the counters
  // and the handle are used below.
  int ticksAtEnd = ticks;
  world.Advance(1.0f);
  EXPECT_EQ(ticks, ticksAtEnd);
  EXPECT_LE(ticks, 2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(r.IsRunning());
  // The other routine sees about 62 frames, 2 steps plus 60 in the second advanced, so 50 leaves a
  // margin.
  EXPECT_GT(otherTicks, 50) << "another component's routine goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CoreRoutineOwner,
    ::testing::Values(OwnerEnd{"Disabled", [](Host& h) { h.SetEnabled(false); }},
                      OwnerEnd{"ObjectDeactivated", [](Host& h) { h.object().SetActive(false); }},
                      OwnerEnd{"ObjectDestroyed", [](Host& h) { h.scene().Destroy(h.object()); }},
                      OwnerEnd{"ComponentDestroyed", [](Host& h) { h.scene().Destroy(h); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoreRoutine, StartingOnAnInactiveComponentIsRefusedWithAWarning) {
  TestWorld world;
  Host& h = MakeHost(world);
  h.SetEnabled(false);
  bool ran = false;
  auto body = [&]() -> Routine {
    ran = true;
    co_return;
  };
  // Calling body() creates the coroutine without running it; the refusal comes before the first
  // step, so the flag stays false and the handle is empty, not merely ended.
  RoutineHandle r = h.StartRoutine(body());
  EXPECT_FALSE(r.valid());
  EXPECT_FALSE(ran);
  EXPECT_TRUE(world.log().Contains("Routine not started: 'Host' is inactive"));
}

TEST(CoreRoutine, AThrowingRoutineIsLoggedAndEnds) {
  TestWorld world;
  Host& h = MakeHost(world);
  auto body = []() -> Routine {
    co_await NextFrame();
    // Thrown on resume, inside world.Step. The exception has to be caught there, or it would leave
    // Step and fail the test.
    throw std::runtime_error("boom");
  };
  RoutineHandle r = h.StartRoutine(body());
  world.Step(2);
  EXPECT_FALSE(r.IsRunning());
  EXPECT_TRUE(world.log().Contains("A routine failed: boom"));
}

TEST(CoreDelayedCall, InvokeFiresOnceAfterTheDelay) {
  TestWorld world;
  Host& h = MakeHost(world);
  std::vector<int> firedAt;
  h.Invoke(0.5f, [&] { firedAt.push_back(Time::frameCount()); });
  EXPECT_TRUE(h.IsInvoking());
  world.Advance(2.0f);
  // 0.5 seconds at 60 frames a second is frame 30; running on to 2 seconds shows that it does not
  // repeat.
  EXPECT_THAT(firedAt, ElementsAre(30));
  EXPECT_FALSE(h.IsInvoking());
}

TEST(CoreDelayedCall, InvokeRepeatingKeepsItsIntervalUntilCancelled) {
  TestWorld world;
  Host& h = MakeHost(world);
  std::vector<int> firedAt;
  h.InvokeRepeating(0.25f, 0.5f, [&] { firedAt.push_back(Time::frameCount()); });
  world.Advance(1.3f);
  // The first delay gives frame 15 and each interval adds 30, hence 45 and 75. Advancing 1.3
  // seconds reaches frame 78, well before the next call at 105.
  EXPECT_THAT(firedAt, ElementsAre(15, 45, 75));
  h.CancelInvoke();
  EXPECT_FALSE(h.IsInvoking());
  world.Advance(2.0f);
  EXPECT_EQ(firedAt.size(), 3u);
}

TEST(CoreDelayedCall, PausedTimeHoldsDelayedCalls) {
  TestWorld world;
  Host& h = MakeHost(world);
  int calls = 0;
  h.Invoke(0.1f, [&] { ++calls; });
  Time::SetTimeScale(0);
  world.Advance(1.0f);
  EXPECT_EQ(calls, 0);
  Time::SetTimeScale(1);
  world.Advance(0.2f);
  EXPECT_EQ(calls, 1);
}

TEST(CoreDelayedCall, ACallCanScheduleAndCancelOthers) {
  TestWorld world;
  Host& h = MakeHost(world);
  Host& victim = MakeHost(world, "Victim");
  std::vector<std::string> order;
  victim.Invoke(0.2f, [&] { order.push_back("victim"); });
  // Runs at 0.1 seconds, before the victim's call is due at 0.2. The chained delay counts from
  // this moment, so it would fall due at about the same time as the cancelled one. The list of
  // pending calls thus has to stand both removal and insertion while one of its calls is running.
  h.Invoke(0.1f, [&] {
    order.push_back("first");
    victim.CancelInvoke();
    h.Invoke(0.1f, [&] { order.push_back("chained"); });
  });
  world.Advance(1.0f);
  EXPECT_THAT(order, ElementsAre("first", "chained"));
}

}  // namespace
}  // namespace engine
