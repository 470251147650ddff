// Random draws, GUIDs, the log, run-wide values, events, weak references, time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::TestWorld;

// The upper bound is exclusive, but a range that is empty or reversed still yields min.
struct IntRange {
  int min, max;
  std::set<int> expected;  // every value that must come out, and nothing else
};

class CoreRandomInt : public ::testing::TestWithParam<IntRange> {};

TEST_P(CoreRandomInt, DrawsCoverTheHalfOpenRange) {
  // A fixed seed makes the draws the same on each run, so the test cannot fail by chance now and
  // then.
  Random::InitState(3);
  const IntRange& r = GetParam();
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(r.min, r.max));
  // Comparing whole sets catches a value outside the range as well as one that is never drawn,
  // such as an end lost to an off-by-one.
  EXPECT_EQ(seen, r.expected);
}

// The last two rows pin the odd inputs: 4 to 4 gives 4, and 7 to 2 gives 7.
INSTANTIATE_TEST_SUITE_P(Ranges, CoreRandomInt,
                         ::testing::Values(IntRange{0, 3, {0, 1, 2}}, IntRange{-2, 1, {-2, -1, 0}},
                                           IntRange{5, 6, {5}}, IntRange{4, 4, {4}}, IntRange{7, 2, {7}}));

struct RealRange {
  float min, max;
};
class CoreRandomReal : public ::testing::TestWithParam<RealRange> {};

TEST_P(CoreRandomReal, DrawsStayInTheClosedRangeAndSpreadOverIt) {
  Random::InitState(11);
  auto [lo, hi] = GetParam();
  // Each extreme starts at the opposite end, so the first draw replaces both.
  float seenLo = hi, seenHi = lo;
  for (int i = 0; i < 20000; ++i) {
    float v = Random::Range(lo, hi);
    ASSERT_GE(v, lo);
    ASSERT_LE(v, hi);
    seenLo = std::min(seenLo, v);
    seenHi = std::max(seenHi, v);
  }
  // The draws must come within one percent of both ends. For 100 to 1000 that means one below 109
  // and one above 991.
  EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f);
  EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Ranges, CoreRandomReal,
                         ::testing::Values(RealRange{0, 1}, RealRange{-5, 5}, RealRange{0.8f, 1.2f},
                                           RealRange{100, 1000}));

TEST(CoreRandom, BothEndsOfARealDrawAreOnItsGrid) {
  // A real draw is a uniform pick of a grid step; the end steps must give the
  // ends exactly, even where min + (max - min) rounds away from max.
  struct Case {
    float min, max;
  };
  // For -3 to 1e-8 the float difference rounds to 3, and -3 + 3 is 0 rather than 1e-8. A plain min
  // plus span would therefore miss the upper end.
  for (Case c : {Case{0, 1}, Case{0.8f, 1.2f}, Case{-3, 1e-8f}, Case{-1e-8f, 1}, Case{100, 1000}, Case{-7.3f, -7.1f}}) {
    SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << "]");
    EXPECT_EQ(Random::RealAtStep(c.min, c.max, 0), c.min);
    EXPECT_EQ(Random::RealAtStep(c.min, c.max, Random::kRealSteps), c.max);
    float prev = c.min;
    // The steps are listed in rising order because each value is checked against the one before
    // it.
    for (uint32_t step : {1u, Random::kRealSteps / 3, Random::kRealSteps / 2, Random::kRealSteps - 1}) {
      float v = Random::RealAtStep(c.min, c.max, step);
      // Equality is allowed, since neighbouring steps may round to the same float.
      EXPECT_GE(v, prev);
      EXPECT_LE(v, c.max);
      prev = v;
    }
  }
  EXPECT_NEAR(Random::RealAtStep(0, 10, Random::kRealSteps / 2), 5.0f, 1e-6f);
}

TEST(CoreRandom, SameSeedSameSequenceAndEqualEndsGiveThatValue) {
  // The sequence mixes real and integer draws, so seeding has to restart both. Integers below 100
  // are exact as floats and can share the vector.
  auto draw = [] {
    std::vector<float> v;
    for (int i = 0; i < 5; ++i) v.push_back(Random::Range(0.0f, 10.0f));
    v.push_back(static_cast<float>(Random::Range(0, 100)));
    return v;
  };
  Random::InitState(99);
  auto a = draw();
  Random::InitState(99);
  EXPECT_EQ(a, draw());
  // Float arguments pick the real overload, where equal ends are a valid range of one value.
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(CoreRandom, GuidsAreVersionFourLowerCaseAndDistinct) {
  Random::InitState(1);
  // The fixed 4 opens the third group as the version digit, and the fourth group opens with 8, 9,
  // a or b, which marks the variant.
  const std::regex format("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 500; ++i) {
    std::string g = NewGuid();
    // 32 hex digits and four hyphens make 36 characters.
    ASSERT_EQ(g.size(), 36u);
    ASSERT_TRUE(std::regex_match(g, format)) << g;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 500u);
}

TEST(CoreLog, CaptureKeepsLevelsAndTextAndFileGetsEveryLine) {
  TestWorld world;
  auto file = world.dataDir() / "logs" / "game.log";
  Log::SetFile(file.string());
  Log::Info("Order placed successfully!");
  Log::Warning("Shelf {} is full", 3);
  Log::Error("Could not open {}", "store.db");
  Log::SetFile("");
  // This line must still reach the capture but not the file, which the exact comparison of the
  // file's text below would show.
  Log::Info("after the file closed");

  LogCapture& log = world.log();
  EXPECT_TRUE(log.Contains("Shelf 3 is full"));
  // Contains wants the whole message, while ContainsSubstring accepts a part of it.
  EXPECT_FALSE(log.Contains("Shelf 3"));
  EXPECT_TRUE(log.ContainsSubstring("Shelf 3"));
  EXPECT_EQ(log.CountAtLevel(LogLevel::Warning), 1);
  EXPECT_EQ(log.CountAtLevel(LogLevel::Error), 1);
  auto lines = log.Lines();
  // The size is asserted first because the next check indexes back from the end.
  ASSERT_GE(lines.size(), 3u);
  // The last captured line is the one logged after the file closed, so the error is second from
  // the end.
  EXPECT_EQ(lines[lines.size() - 2].level, LogLevel::Error);

  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "[info] Order placed successfully!\n[warning] Shelf 3 is full\n[error] Could not open store.db\n");
  log.Clear();
  EXPECT_TRUE(log.Lines().empty());
}

TEST(CoreLog, ARemovedSinkHearsNothingMore) {
  // Sharing ownership lets the test read the capture after the log has dropped it.
  auto sink = std::make_shared<LogCapture>();
  Log::AddSink(sink);
  // The stderr level does not filter sinks: an info line below it is still captured.
  Log::SetStderrLevel(LogLevel::Error);
  Log::Info("one");
  Log::RemoveSink(sink);
  Log::Info("two");
  EXPECT_TRUE(sink->Contains("one"));
  EXPECT_FALSE(sink->Contains("two"));
  EXPECT_STREQ(LogLevelName(LogLevel::Warning), "warning");
}

// Static inline members outlive a single test, so values left over from one run would leak into
// the next without a reset.
struct Constants {
  static inline RunValue<bool> isPlayerCanInteract{true};
  static inline RunValue<int> servedCustomers{0};
  static inline RunValue<std::string> deckInHand{"none"};
};

TEST(CoreRunState, ResetPutsEveryValueBackToItsStart) {
  Constants::isPlayerCanInteract = false;
  Constants::servedCustomers = 12;
  // get() hands out a reference, so the value changes in place, from 12 to 13, without passing
  // through the assignment operator.
  ++Constants::servedCustomers.get();
  Constants::deckInHand->append("-and-more");
  EXPECT_EQ(Constants::servedCustomers, 13);
  EXPECT_EQ(Constants::deckInHand.get(), "none-and-more");
  // The reset must also undo changes made through get() and the arrow, not just plain assignments.
  RunState::ResetAll();
  EXPECT_TRUE(Constants::isPlayerCanInteract);
  EXPECT_EQ(Constants::servedCustomers, 0);
  EXPECT_EQ(Constants::deckInHand.get(), "none");
  Constants::servedCustomers = 5;
  TestWorld world;  // every test world starts a new run
  EXPECT_EQ(Constants::servedCustomers, 0);
}

TEST(CoreEvent, AddRemoveInvokeAndChangesDuringInvoke) {
  Event<int> clicked;
  std::vector<std::string> heard;
  int second = 0;
  int first = clicked.AddListener([&](int v) {
    // The lambda reads second by reference, because that id is assigned only after this listener
    // has been added.
    heard.push_back("first " + std::to_string(v));
    // Changes made while invoking count from the next invoke.
    clicked.RemoveListener(second);
    clicked.AddListener([&](int w) { heard.push_back("late " + std::to_string(w)); });
  });
  second = clicked.AddListener([&](int v) { heard.push_back("second " + std::to_string(v)); });
  clicked.Invoke(1);
  // Although the first listener removed the second before its turn, the second is still heard, and
  // the late one added in the same call is not.
  EXPECT_THAT(heard, ElementsAre("first 1", "second 1"));
  // Without this, the next invoke would add yet another late listener.
  clicked.RemoveListener(first);
  heard.clear();
  clicked.Invoke(2);
  EXPECT_THAT(heard, ElementsAre("late 2"));
  clicked.RemoveListener(12345);  // unknown id: nothing happens
  clicked.RemoveAllListeners();
  EXPECT_EQ(clicked.listenerCount(), 0);
  clicked.Invoke(3);
  // One entry, left from the second invoke, shows that the third reached nobody.
  EXPECT_EQ(heard.size(), 1u);
}

TEST(CoreRef, ReadsNullOnceItsTargetIsGoneAndConvertsToBases) {
  struct Base : Component {};
  struct Derived : Base {};
  TestWorld world;
  Derived& d = world.scene().CreateObject("D").AddComponent<Derived>();
  Ref<Derived> rd = d;
  Ref<Base> rb = rd;
  // The reference is widened in two steps, and both conversions must keep pointing at the same
  // component.
  Ref<Component> rc = rb;
  Ref<Derived> empty;
  EXPECT_TRUE(rb);
  EXPECT_EQ(rc.get(), &d);
  EXPECT_TRUE(rb == &d);
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty, Ref<Derived>(nullptr));
  world.scene().Destroy(d.object());
  // The refs are checked after a full frame, so the test says nothing about what they read between
  // Destroy and the end of that frame.
  world.Step();
  EXPECT_FALSE(rd);
  EXPECT_FALSE(rb);
  EXPECT_EQ(rc.get(), nullptr);
  EXPECT_EQ(rd, empty) << "a dead ref equals an empty one";
}

TEST(CoreTime, ScaledAndRealClocksAndFrameCount) {
  TestWorld world;
  EXPECT_EQ(Time::frameCount(), 0);
  world.Step(30);
  EXPECT_EQ(Time::frameCount(), 30);
  // 30 frames of 1/60 s make half a second.
  EXPECT_NEAR(Time::time(), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), TestWorld::kFrameTime);
  Time::SetTimeScale(0.5f);
  world.Step(30);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  // Another 30 frames at half speed add 0.25 s to the scaled clock, while the unscaled clock gains
  // the full 0.5 s.
  EXPECT_NEAR(Time::time(), 0.75f, 1e-5f);
  EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), TestWorld::kFrameTime * 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), TestWorld::kFrameTime);
  Time::SetTimeScale(-1);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "a negative scale is taken as a pause";
  world.runtime().Frame();
  // The frame run at scale 0 must leave the scaled clock where it was.
  EXPECT_NEAR(Time::timeAsDouble(), 0.75, 1e-5);
}

TEST(CoreRuntime, StageHooksRunInFrameOrderAndCanBeRemoved) {
  TestWorld world;
  std::vector<std::string> order;
  auto& rt = world.runtime();
  rt.AddStageHook(Stage::Audio, [&] { order.push_back("audio"); });
  // The last argument orders hooks within one stage: this one is added before the other tween hook
  // but, with 10, runs after it.
  int late = rt.AddStageHook(Stage::Tweens, [&] { order.push_back("tweens late"); }, 10);
  rt.AddStageHook(Stage::Tweens, [&] { order.push_back("tweens"); });
  rt.AddStageHook(Stage::Input, [&] { order.push_back("input"); });
  world.Step();
  // Stages are registered here in a different order from the one they run in, so registration
  // order alone would fail this check.
  EXPECT_THAT(order, ElementsAre("input", "tweens", "tweens late", "audio"));
  rt.RemoveStageHook(late);
  order.clear();
  world.Step();
  EXPECT_THAT(order, ElementsAre("input", "tweens", "audio"));
}

struct Counter {
  int made = 0;
};
TEST(CoreRuntime, ServicesAreMadeOnceAndFoundByType) {
  TestWorld world;
  auto& rt = world.runtime();
  // Find does not create the service; the first Get does, and later calls return that same object.
  EXPECT_EQ(rt.Find<Counter>(), nullptr);
  Counter& c = rt.Get<Counter>();
  c.made = 1;
  EXPECT_EQ(&rt.Get<Counter>(), &c);
  EXPECT_EQ(rt.Find<Counter>(), &c);
  rt.Remove<Counter>();
  EXPECT_EQ(rt.Find<Counter>(), nullptr);
}

}  // namespace
}  // namespace engine
