// Sequences: placement (append, join, insert, intervals, callbacks), loops
// of the whole timeline, kill by target inside them, destroyed targets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::TestWorld;

bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  return glm::distance(a, b) < eps;
}

// Members are initialised in this order: world has to exist before object is created in its scene,
// and t refers into object.
struct SequenceFixture : ::testing::Test {
  TestWorld world;
  SceneObject& object = world.scene().CreateObject("Card");
  Transform& t = object.transform();
  std::vector<std::string> log;
  // Notes what happened at which frame since the start of the test.
  std::function<void()> Note(std::string what) {
    // The frame number is read when the callback runs, not when it is made. The text is copied,
    // but log is reached through the fixture.
    return [this, what] { log.push_back(what + "@" + std::to_string(Time::frameCount())); };
  }
};

using SequencePlacement = SequenceFixture;

// A frame is 1/60 s, so a time in seconds times 60 gives the frame in the log: 0.3 s is frame 18
// and 1.25 s is frame 75.
TEST_F(SequencePlacement, AppendJoinInsertIntervalAndCallbacksLandAtTheirTimes) {
  Transform& icon = world.scene().CreateObject("Icon").transform();
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::LocalMove(t, {0, 0, 1}, 0.5f).SetEase(Ease::Linear).OnComplete(Note("move1")))  // 0 .. 0.5
      .Join(Tweens::Scale(t, 2.0f, 0.25f).OnComplete(Note("scale")))  // 0 .. 0.25
      .AppendInterval(0.25f)                                          // 0.5 .. 0.75
      .AppendCallback(Note("callback"))                               // 0.75
      .Append(Tweens::LocalMove(t, {0, 1, 1}, 0.5f)
                  .SetEase(Ease::Linear)
                  .OnComplete(Note("move2")))                                           // 0.75 .. 1.25
      .Insert(0.1f, Tweens::LocalMove(icon, {5, 0, 0}, 0.2f).OnComplete(Note("icon")))  // 0.1 .. 0.3
      .InsertCallback(1.0f, Note("at1"));
  s.OnComplete(Note("sequence"));
  // Append and AppendInterval extend the end: 0.5 + 0.25 + 0.5. The joined and inserted items
  // finish before that end, so they add nothing.
  EXPECT_FLOAT_EQ(s.duration(), 1.25f);

  world.Step(30);
  EXPECT_TRUE(Near(t.localPosition(), {0, 0, 1}));
  EXPECT_TRUE(Near(t.localScale(), glm::vec3(2)));
  EXPECT_TRUE(Near(icon.localPosition(), {5, 0, 0}));
  world.Step(15);
  EXPECT_TRUE(Near(t.localPosition(), {0, 0, 1})) << "the interval holds everything";
  // Frame 60 is 1.0 s, which is 0.25 s into the second move of 0.5 s, so y is half-way.
  world.Step(15);
  // The second move starts from where the first ended.
  EXPECT_NEAR(t.localPosition().y, 0.5f, 1e-3f);
  // A start read when the tween was made, with z at 0, would give 0.5 here.
  EXPECT_NEAR(t.localPosition().z, 1.0f, 1e-4f);
  world.Step(15);
  EXPECT_TRUE(Near(t.localPosition(), {0, 1, 1}));
  // Two entries share frame 75: the last tween reports its completion before the sequence that
  // holds it.
  EXPECT_THAT(log, ElementsAre("scale@15", "icon@18", "move1@30", "callback@45", "at1@60", "move2@75",
                               "sequence@75"));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequencePlacement, PrependIntervalAndCallbackOnlySequences) {
  Sequence s = Tweens::NewSequence(object);
  // The prepended interval shifts everything already placed by 0.25 s: the first callback goes
  // from 0 to frame 15, the second from 0.5 s to frame 45. The sequence ends on that last
  // callback, with no tween in it at all.
  s.AppendCallback(Note("first")).AppendInterval(0.5f).AppendCallback(Note("second")).PrependInterval(0.25f);
  s.OnComplete(Note("done"));
  world.Step(60);
  EXPECT_THAT(log, ElementsAre("first@15", "second@45", "done@45"));
}

TEST_F(SequencePlacement, TweensInsideNoLongerRunOnTheirOwnAndLateAdditionsAreRefused) {
  Tween move = Tweens::LocalMove(t, {0, 0, 1}, 0.5f);
  Sequence s = Tweens::NewSequence();
  s.AppendInterval(1.0f).Append(move);
  EXPECT_EQ(Tweens::activeCount(), 1) << "only the sequence";
  world.Step(30);
  EXPECT_TRUE(Near(t.localPosition(), {0, 0, 0})) << "the move waits for its place in the timeline";

  // The sequence has been running for 30 frames, so the append below is refused with a log message
  // and the tween stays independent.
  Tween late = Tweens::Scale(t, 2.0f, 0.1f);
  s.Append(late);
  EXPECT_TRUE(world.log().ContainsSubstring("takes no more once it has started"));
  Sequence other = Tweens::NewSequence();
  other.Append(move);
  EXPECT_TRUE(world.log().ContainsSubstring("one sequence only"));
  // This brings the total to 90 frames, or 1.5 s: the interval of 1 s plus the move of 0.5 s.
  world.Step(60);
  EXPECT_TRUE(Near(t.localPosition(), {0, 0, 1}));
  EXPECT_TRUE(Near(t.localScale(), glm::vec3(2))) << "the refused tween still plays on its own";
}

TEST_F(SequencePlacement, NestedSequencesAndSideBySideFlights) {
  // Two way points, each a move joined with a turn, the second starting at 2 s.
  Transform& cam = t;
  Sequence flight = Tweens::NewSequence();
  flight.Insert(0, Tweens::Move(cam, {0, 10, 0}, 2)).Insert(0, Tweens::Turn(cam, glm::vec3(0, 90, 0), 2));
  flight.Insert(2, Tweens::Move(cam, {5, 10, 5}, 2)).Insert(2, Tweens::Turn(cam, glm::vec3(-45, 90, 0), 2));
  Sequence outer = Tweens::NewSequence();
  outer.AppendInterval(1).Append(flight).AppendCallback(Note("landed"));
  // The outer interval takes 1 s and each leg 2 s, so the first way point is reached at 3 s and
  // the landing falls at 5 s, frame 300.
  world.Advance(3.0f);
  EXPECT_TRUE(Near(cam.position(), {0, 10, 0}));
  world.Advance(2.0f);
  EXPECT_TRUE(Near(cam.position(), {5, 10, 5}));
  // The absolute value is needed because q and -q are the same rotation. Both bounds together want
  // a magnitude of 1, so a quaternion that has grown beyond unit length fails too.
  EXPECT_LT(std::abs(glm::dot(cam.rotation(), QuatFromEuler({-45, 90, 0}))), 1.0f + 1e-6f);
  EXPECT_GT(std::abs(glm::dot(cam.rotation(), QuatFromEuler({-45, 90, 0}))), 1.0f - 1e-5f);
  EXPECT_THAT(log, ElementsAre("landed@300"));
}

using SequenceLoops = SequenceFixture;

TEST_F(SequenceLoops, RestartReplaysFromTheStartAndYoyoPlaysBackwards) {
  struct Case {
    LoopType type;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{LoopType::Restart, {"mid@15", "mid@45"}}, Case{LoopType::Yoyo, {"mid@15"}}}) {
    // Each case needs a new world, because the frame numbers in the log have to count from 0
    // again.
    TestWorld w;
    log.clear();
    Transform& x = w.scene().CreateObject("X").transform();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMove(x, {0, 0, 1}, 0.25f).SetEase(Ease::Linear))
        .AppendCallback(Note("mid"))
        .Append(Tweens::LocalMove(x, {1, 0, 1}, 0.25f).SetEase(Ease::Linear));
    // One pass lasts 0.5 s, or 30 frames. Restart meets the callback again at 30 + 15 = 45,
    // whereas the backward pass of a yoyo does not fire it.
    s.SetLoops(2, c.type);
    w.Step(30);
    EXPECT_TRUE(Near(x.localPosition(), {1, 0, 1}));
    // Frame 38 is 8 frames into the second pass. Each move lasts 15 frames, hence the fraction
    // 8/15 below.
    w.Step(8);
    if (c.type == LoopType::Restart) {
      EXPECT_NEAR(x.localPosition().x, 0.0f, 1e-5f) << "the second move is rewound";
      EXPECT_NEAR(x.localPosition().z, 8.0f / 15, 1e-3f) << "the first plays again from its start";
    } else {
      EXPECT_NEAR(x.localPosition().x, 1 - 8.0f / 15, 1e-3f) << "the second move plays backwards first";
      EXPECT_NEAR(x.localPosition().z, 1.0f, 1e-5f);
    }
    w.Step(22);
    EXPECT_TRUE(Near(x.localPosition(), c.type == LoopType::Restart ? glm::vec3(1, 0, 1) : glm::vec3(0)));
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(SequenceLoops, EndlessPulseOfAScaleUpAndDown) {
  Sequence pulse = Tweens::NewSequence();
  pulse.Append(Tweens::Scale(t, 1.1f, 1).SetEase(Ease::InOutSine))
      .Append(Tweens::Scale(t, 1.0f, 1).SetEase(Ease::InOutSine));
  pulse.SetLoops(-1);
  // One pulse lasts 2 s, so 31 s is 15 whole pulses plus the 1 s that scales up, which leaves the
  // scale at its peak.
  world.Advance(31.0f);  // 15.5 pulses
  EXPECT_NEAR(t.localScale().x, 1.1f, 1e-3f);
  EXPECT_TRUE(pulse.IsActive());
  // This ends the scale tweens inside, but the sequence goes on looping until it is killed through
  // its own handle.
  Tweens::Kill(t);
  EXPECT_TRUE(pulse.IsActive()) << "the sequence has no target of its own";
  pulse.Kill();
  EXPECT_FALSE(pulse.IsActive());
}

using SequenceEnds = SequenceFixture;

TEST_F(SequenceEnds, KillByTargetReachesIntoSequencesAndLeavesTheRest) {
  Transform& other = world.scene().CreateObject("Other").transform();
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::LocalMove(t, {0, 0, 1}, 0.5f)).Join(Tweens::LocalMove(other, {0, 0, 1}, 0.5f));
  s.AppendCallback(Note("end"));
  world.Step(10);
  EXPECT_TRUE(Tweens::IsTweening(t));
  glm::vec3 at = t.localPosition();
  // Only the move of t is counted. Its place in the timeline is kept, so the callback behind it
  // still fires at frame 30 and not earlier.
  EXPECT_EQ(Tweens::Kill(t), 1);
  EXPECT_FALSE(Tweens::IsTweening(t));
  world.Step(30);
  EXPECT_EQ(t.localPosition(), at);
  EXPECT_TRUE(Near(other.localPosition(), {0, 0, 1}));
  EXPECT_THAT(log, ElementsAre("end@30"));
}

// The two sequences end for different reasons: owned holds no tween and is bound to a component,
// while moves has no owner and loses the target of its only tween.
TEST_F(SequenceEnds, ASequenceEndsSilentlyWithItsTargetsOrItsOwner) {
  struct Owner : Component {};
  auto& owner = world.scene().CreateObject("Owner").AddComponent<Owner>();
  Sequence owned = Tweens::NewSequence(owner);
  owned.AppendInterval(0.5f).AppendCallback(Note("owned"));
  Sequence moves = Tweens::NewSequence();
  moves.Append(Tweens::LocalMove(t, {0, 0, 1}, 0.5f)).AppendCallback(Note("moves"));
  moves.OnComplete(Note("moves done"));
  world.Step(5);
  world.scene().Destroy(owner.object());
  world.scene().Destroy(object);
  world.Step(60);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_FALSE(owned.IsActive());
  EXPECT_FALSE(moves.IsActive());
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(SequenceEnds, CompleteRunsTheRestOfTheTimelineAtOnce) {
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::LocalMove(t, {0, 0, 1}, 0.5f))
      .AppendCallback(Note("cb"))
      .Append(Tweens::Scale(t, 3.0f, 1));
  s.OnComplete(Note("done"));
  world.Step(2);
  // Everything left runs inside this call, still in frame 2. The callback and the completion both
  // log that frame, and the scale that would have begun at 0.5 s jumps to its end value.
  s.Complete();
  EXPECT_TRUE(Near(t.localPosition(), {0, 0, 1}));
  EXPECT_TRUE(Near(t.localScale(), glm::vec3(3)));
  EXPECT_THAT(log, ElementsAre("cb@2", "done@2"));
}

}  // namespace
}  // namespace engine
