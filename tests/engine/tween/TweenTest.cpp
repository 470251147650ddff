// Single tweens: timing, end values, eases on real transforms, loops, time
// scale, kill by target, destroyed targets, punches and shakes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  return glm::distance(a, b) < eps;
}
// q and -q describe the same rotation, so the sign of the dot product is dropped. The dot product
// is the cosine of half the angle between them, so the default eps accepts a difference of about
// 1.6 degrees.
bool SameRotation(glm::quat a, glm::quat b, float eps = 1e-4f) {
  return std::abs(glm::dot(a, b)) > 1 - eps;
}
// Forward is -z at yaw 0, hence the negated components: a yaw of 90 gives forward (-1, 0, 0) and
// atan2(1, 0). The result lies within -180 to 180 and can take either sign near a half turn.
float YawOf(const Transform& t) {
  glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(-f.x, -f.z));
}

// The order of the members matters: object is created in the scene of world, and t refers into
// object.
struct TweenFixture : ::testing::Test {
  TestWorld world;
  SceneObject& object = world.scene().CreateObject("Box");
  Transform& t = object.transform();
};

using TweenTiming = TweenFixture;

TEST_F(TweenTiming, EndsExactlyAfterItsDurationOnItsEndValue) {
  t.SetPosition({1, 0, 0});
  int completions = 0;
  Tween tw = Tweens::Move(t, {1, 0, 10}, 0.5f).OnComplete([&] { ++completions; });
  EXPECT_TRUE(Near(t.position(), {1, 0, 0})) << "nothing moves before the first frame";
  // One frame short of the duration, the tween must be neither at its end nor complete.
  world.Step(29);
  EXPECT_LT(t.position().z, 10.0f);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_EQ(completions, 0);
  world.Step();  // 30 frames = 0.5 s
  EXPECT_TRUE(Near(t.position(), {1, 0, 10}));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_FALSE(tw.IsActive());
  // Further frames must not run the callback a second time.
  world.Step(10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTiming, DefaultEaseIsOutQuadAndStartIsReadWhenItFirstAdvances) {
  Tweens::LocalMove(t, {0, 0, 1}, 1.0f);
  t.SetLocalPosition({0, 0, -1});  // moved again before the tween has run: it starts from here
  world.Step(30);
  // out-quad at one half: 0.75 of the way from -1 to 1.
  EXPECT_NEAR(t.localPosition().z, -1 + 2 * 0.75f, 1e-3f);
}

TEST_F(TweenTiming, AMadeDuringAFrameTweenEndsDurationAfterIt) {
  struct Starter : Component {
    float doneAt = -1;
    void OnStart() override {
      Tweens::Scale(transform(), 2.0f, 0.25f).OnComplete([this] { doneAt = Time::time(); });
    }
  };
  world.Step(5);
  float madeAt = Time::time();
  auto& s = world.scene().CreateObject("S").AddComponent<Starter>();
  world.Step();  // OnStart runs here
  float startedAt = Time::time();
  world.Step(20);
  // The frame in which the tween is made does not count towards it. It ends 15 frames after that
  // one; counting it would end the tween one frame too early.
  EXPECT_NEAR(s.doneAt, startedAt + 0.25f, 1e-4f);
  EXPECT_GT(s.doneAt, madeAt);
  EXPECT_TRUE(Near(s.transform().localScale(), glm::vec3(2)));
}

TEST_F(TweenTiming, CompletionComesAfterRoutinesAndBeforeLateUpdate) {
  struct Watcher : Component {
    std::vector<std::string>* out = nullptr;
    Routine Wait() {
      co_await NextFrame();
      out->push_back("routine");
    }
    void OnUpdate() override {
      if (Time::frameCount() == 2) out->push_back("update");
    }
    void OnLateUpdate() override {
      if (Time::frameCount() == 2) out->push_back("late");
    }
  };
  std::vector<std::string> order;
  // Brings the frame count to 1, so the step that is watched is frame 2, the number both hooks
  // test for.
  world.Step();
  auto& w = world.scene().CreateObject("W").AddComponent<Watcher>();
  w.out = &order;
  w.StartRoutine(w.Wait());
  // Lasting a single frame, the tween completes in the same step in which the routine resumes.
  Tweens::Move(t, {1, 0, 0}, TestWorld::kFrameTime).OnComplete([&] { order.push_back("tween"); });
  world.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"update", "routine", "tween", "late"}));
}

TEST_F(TweenTiming, ZeroDurationLandsOnTheNextFrame) {
  bool done = false;
  // OnComplete is attached after Move has returned, so a tween that landed inside Move would miss
  // its callback. Landing on the next step avoids that.
  Tweens::Move(t, {3, 3, 3}, 0).OnComplete([&] { done = true; });
  world.Step();
  EXPECT_TRUE(Near(t.position(), {3, 3, 3}));
  EXPECT_TRUE(done);
}

TEST_F(TweenTiming, DelayWaitsThenPlaysTheFullDuration) {
  Tweens::Move(t, {0, 6, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  world.Step(30);
  EXPECT_TRUE(Near(t.position(), {0, 0, 0}));
  // Frame 45 is 0.75 s: after the delay of 0.5 s, half of the duration has passed. The delay comes
  // on top of the duration, so the end is at frame 60.
  world.Step(15);
  EXPECT_NEAR(t.position().y, 3.0f, 1e-3f);
  world.Step(15);
  EXPECT_TRUE(Near(t.position(), {0, 6, 0}));
}

TEST_F(TweenTiming, ScaledTimeStopsAtTimeScaleZeroUnscaledKeepsGoing) {
  SceneObject& other = world.scene().CreateObject("Menu");
  Tweens::Move(t, {0, 0, 1}, 0.5f);
  Tweens::Move(other.transform(), {0, 0, 1}, 0.5f).SetUnscaledTime();
  Time::SetTimeScale(0);
  world.Step(30);
  EXPECT_TRUE(Near(t.position(), {0, 0, 0}));
  EXPECT_TRUE(Near(other.transform().position(), {0, 0, 1}));
  // At double speed 15 frames count as 0.5 s. That is the whole duration, so the stopped frames
  // before must have added nothing.
  Time::SetTimeScale(2);
  world.Step(15);
  EXPECT_TRUE(Near(t.position(), {0, 0, 1}));
}

TEST_F(TweenTiming, PauseHoldsAndPlayResumes) {
  Tween tw = Tweens::Move(t, {0, 0, 1}, 0.5f).SetEase(Ease::Linear);
  world.Step(15);
  tw.Pause();
  float z = t.position().z;
  // Twice the remaining time passes here, so a tween that kept counting while paused would already
  // be at its end.
  world.Step(30);
  EXPECT_EQ(t.position().z, z);
  EXPECT_FALSE(tw.IsPlaying());
  tw.Play();
  world.Step(15);
  EXPECT_TRUE(Near(t.position(), {0, 0, 1}));
}

using TweenKinds = TweenFixture;

TEST_F(TweenKinds, OutBackOvershootsThenSettles) {
  Tweens::LocalMove(t, {0, 0, 1}, 1.0f).SetEase(Ease::OutBack);
  float peak = 0;
  for (int i = 0; i < 60; ++i) {
    world.Step();
    peak = std::max(peak, t.localPosition().z);
  }
  // The curve peaks about 10% past the end, and the lower limit leaves room for a peak that falls
  // between two frames.
  EXPECT_GT(peak, 1.05f);
  EXPECT_FLOAT_EQ(t.localPosition().z, 1.0f);
}

TEST_F(TweenKinds, InOutQuadIsHalfWayAtTheMidpoint) {
  Tweens::LocalMove(t, {0, 0, 8}, 1.0f).SetEase(Ease::InOutQuad);
  world.Step(30);
  EXPECT_NEAR(t.localPosition().z, 4.0f, 1e-3f);
}

// From 170 to -170 the shorter arc is 20 degrees through 180, the longer one 340 degrees through
// 0. Half-way the yaw may be read as 180 or -180, so its absolute value is compared.
TEST_F(TweenKinds, TurnTakesTheShorterWay) {
  t.SetLocalEulerAngles({0, 170, 0});
  Tweens::LocalTurn(t, glm::vec3(0, -170, 0), 1.0f).SetEase(Ease::Linear);
  world.Step(30);
  // Through 180, not back through 0.
  EXPECT_NEAR(std::abs(YawOf(t)), 180.0f, 0.1f);
  world.Step(30);
  EXPECT_TRUE(SameRotation(t.localRotation(), QuatFromEuler({0, -170, 0})));
}

TEST_F(TweenKinds, LocalTurnByGoesTheWholeAngleAndOvershootsWithBack) {
  Tweens::LocalTurnBy(t, {0, 0, -230}, 2.0f).SetEase(Ease::Linear);
  world.Step(60);
  // Half of -230: -115 about z, which the shorter way to -230 (= +130) would never pass.
  EXPECT_TRUE(SameRotation(t.localRotation(), QuatFromEuler({0, 0, -115})));
  world.Step(60);
  EXPECT_TRUE(SameRotation(t.localRotation(), QuatFromEuler({0, 0, -230})));

  Transform& plate = world.scene().CreateObject("Plate").transform();
  // A half turn is equally long both ways, so only the end is checked and not the direction.
  Tweens::LocalTurn(plate, glm::vec3(0, 180, 0), 0.5f);
  world.Step(30);
  EXPECT_TRUE(SameRotation(plate.localRotation(), QuatFromEuler({0, 180, 0})));
}

TEST_F(TweenKinds, WorldMoveUnderAMovedParentAndLocalScale) {
  SceneObject& parent = world.scene().CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  t.SetParent(&parent.transform());
  // Move works on world positions. The parent stands at x 10, so reaching world x 0 leaves the
  // local x at -10.
  Tweens::Move(t, {0, 5, 0}, 0.5f);
  Tweens::Scale(t, {2, 3, 4}, 0.5f);
  world.Step(30);
  EXPECT_TRUE(Near(t.position(), {0, 5, 0}));
  EXPECT_TRUE(Near(t.localPosition(), {-10, 5, 0}));
  EXPECT_TRUE(Near(t.localScale(), {2, 3, 4}));
}

TEST_F(TweenKinds, ValueTweensDriveFloatsAndColours) {
  float fill = 1.0f;
  glm::vec4 colour(1, 1, 1, 1);
  // To asks the getter for its start value, while Float below is given both ends and needs only a
  // setter. The object serves as the target the tweens belong to.
  Tweens::To(
      object, [&] { return fill; }, [&](float v) { fill = v; }, 0.0f, 0.5f)
      .SetEase(Ease::Linear);
  Tweens::To(
      object, [&] { return colour; }, [&](glm::vec4 v) { colour = v; }, glm::vec4(1, 0, 0, 0.5f), 0.5f);
  std::vector<float> counted;
  Tweens::Float(object, 0, 100, 0.5f, [&](float v) { counted.push_back(v); }).SetEase(Ease::Linear);
  world.Step(15);
  EXPECT_NEAR(fill, 0.5f, 1e-3f);
  world.Step(15);
  EXPECT_EQ(fill, 0.0f);
  EXPECT_EQ(colour, glm::vec4(1, 0, 0, 0.5f));
  // The setter runs once in each frame and not at creation: 30 calls in 0.5 s, the first with
  // 100/30, about 3.33. The last call passes the end value exactly.
  ASSERT_EQ(counted.size(), 30u);
  EXPECT_NEAR(counted.front(), 100.0f / 30, 1e-2f);
  EXPECT_EQ(counted.back(), 100.0f);
}

using TweenLoops = TweenFixture;

TEST_F(TweenLoops, RestartYoyoAndEndless) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float zAtEnd;
  };
  for (Case c : {Case{"restart", 3, LoopType::Restart, 1}, Case{"yoyo even", 2, LoopType::Yoyo, 0},
                 Case{"yoyo odd", 3, LoopType::Yoyo, 1}}) {
    SCOPED_TRACE(c.name);
    Transform& x = world.scene().CreateObject(c.name).transform();
    int steps = 0;
    bool done = false;
    std::vector<float> atLoopEnds;
    Tweens::LocalMove(x, {0, 0, 1}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] {
          // The position is recorded inside the step callback, so the check for 1 below also
          // demands that a restart rewinds only after the callback has run.
          ++steps;
          atLoopEnds.push_back(x.localPosition().z);
        })
        .OnComplete([&] { done = true; });
    world.Step(45);                                 // one and a half loops
    EXPECT_NEAR(x.localPosition().z, 0.5f, 1e-3f);  // half-way, either way round
    EXPECT_EQ(steps, 1);
    // Steps to the end of the last loop: 45 more frames for three loops, 15 for two. The callbacks
    // capture locals of this round by reference, so the tween has to be finished before the round
    // ends.
    world.Step(30 * c.loops - 45);
    EXPECT_TRUE(done);
    EXPECT_EQ(steps, c.loops);
    EXPECT_NEAR(x.localPosition().z, c.zAtEnd, 1e-5f);
    EXPECT_NEAR(atLoopEnds.front(), 1.0f, 1e-5f);
  }
}

TEST_F(TweenLoops, EndlessYoyoNeverCompletesAndStaysBetweenItsEnds) {
  bool done = false;
  Tween pulse =
      Tweens::Scale(t, 1.1f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        done = true;
      });
  // Both start outside the range of the pulse, so the first frame replaces them.
  float lo = 10, hi = 0;
  // 1200 frames are 20 legs of 1 s each. The tween ends an even leg back at its starting scale.
  for (int i = 0; i < 60 * 20; ++i) {
    world.Step();
    lo = std::min(lo, t.localScale().x);
    hi = std::max(hi, t.localScale().x);
  }
  EXPECT_FALSE(done);
  EXPECT_TRUE(pulse.IsActive());
  EXPECT_NEAR(lo, 1.0f, 1e-3f);
  EXPECT_NEAR(hi, 1.1f, 1e-3f);
  EXPECT_NEAR(t.localScale().x, 1.0f, 1e-3f) << "after 20 s, an even number of legs";
}

using TweenKill = TweenFixture;

TEST_F(TweenKill, KillByTargetStopsItsTweensOnlyAndSkipsCompletion) {
  SceneObject& other = world.scene().CreateObject("Other");
  bool completed = false;
  Tweens::Move(t, {0, 0, 1}, 0.5f).OnComplete([&] { completed = true; });
  Tweens::LocalTurn(t, glm::vec3(0, 90, 0), 0.5f);
  Tweens::Move(other.transform(), {0, 0, 1}, 0.5f);
  world.Step(10);
  EXPECT_TRUE(Tweens::IsTweening(t));
  glm::vec3 at = t.position();
  // The count covers the move and the turn on t. The tween on the other object is neither counted
  // nor stopped.
  EXPECT_EQ(Tweens::Kill(t), 2);
  EXPECT_FALSE(Tweens::IsTweening(t));
  world.Step(30);
  EXPECT_EQ(t.position(), at);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(Near(other.transform().position(), {0, 0, 1}));
}

TEST_F(TweenKill, KillWithCompleteJumpsToTheEnd) {
  int completed = 0;
  Tweens::Move(t, {0, 0, 1}, 0.5f).OnComplete([&] { ++completed; });
  world.Step(3);
  // The tween was made on the transform but is killed through its object, so a kill by object has
  // to reach the tweens of its transform. With the flag set, the completion callback runs as well,
  // once.
  Tweens::Kill(object, true);
  EXPECT_TRUE(Near(t.position(), {0, 0, 1}));
  EXPECT_EQ(completed, 1);
  world.Step(40);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenKill, ADestroyedTargetEndsItsTweenSilently) {
  bool completed = false, updatedAfter = false;
  bool destroyed = false;
  Tween tw = Tweens::Move(t, {0, 0, 1}, 0.5f).OnComplete([&] { completed = true; }).OnUpdate([&] {
    // The flag is raised only after the step that destroys the target, so an update earlier in
    // that frame is allowed and a later one is caught.
    updatedAfter |= destroyed;
  });
  float fill = 0;
  auto& holder = world.scene().CreateObject("Holder");
  struct Gauge : Component {};
  auto& gauge = holder.AddComponent<Gauge>();
  // This tween is bound to a component. Only the component is destroyed and its object lives on,
  // so the end of the component alone has to stop the tween.
  Tweens::To(
      gauge, [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 0.5f)
      .OnComplete([&] { completed = true; });
  world.Step(5);
  world.scene().Destroy(object);
  world.scene().Destroy(gauge);
  world.Step();  // destroyed at the end of this frame
  destroyed = true;
  // Taken after the destruction, so the comparison below catches any later call of the setter.
  float fillThen = fill;
  world.Step(60);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(updatedAfter);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(fill, fillThen);
  EXPECT_EQ(Tweens::activeCount(), 0);
  // Killing or completing an ended tween is harmless.
  tw.Kill();
  tw.Complete();
}

TEST_F(TweenKill, CallbacksMayStartKillAndChainTweens) {
  std::vector<int> order;
  Tween second;
  // The chained tween is made inside a callback, while tweens are being advanced. It starts from
  // where the first one ended at frame 15, so it finishes at frame 30.
  Tweens::Move(t, {1, 0, 0}, 0.25f).OnComplete([&] {
    order.push_back(1);
    second = Tweens::Move(t, {1, 1, 0}, 0.25f).OnComplete([&] { order.push_back(2); });
  });
  Tween doomed = Tweens::Scale(t, 3.0f, 1.0f);
  // Fires after 0.1 s, about frame 6, and ends another tween from inside a callback. The doomed
  // tween would need 60 frames, so its scale stays well short of 3.
  Tweens::Float(object, 0, 1, 0.1f, [](float) {}).OnComplete([&] { doomed.Kill(); });
  world.Step(15);
  EXPECT_EQ(order, std::vector<int>{1});
  world.Step(15);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Near(t.position(), {1, 1, 0}));
  EXPECT_FALSE(doomed.IsActive());
  EXPECT_LT(t.localScale().x, 3.0f);
}

TEST_F(TweenKill, SceneSwitchFromACallbackEndsTheOldScenesTweens) {
  Runtime::RegisterScene("TweenNext", [](Scene& s) { s.CreateObject("Fresh"); });
  SceneObject& other = world.scene().CreateObject("Other");
  // The scene is replaced from inside the completion of one of its own tweens. Both t and other
  // belong to the old scene, so the checks after the step go through world only.
  Tweens::Move(t, {0, 0, 1}, 0.1f).OnComplete([&] { world.runtime().LoadSceneNow("TweenNext"); });
  Tweens::Move(other.transform(), {0, 0, 1}, 0.5f);
  world.Step(30);
  EXPECT_EQ(world.scene().name(), "TweenNext");
  EXPECT_EQ(Tweens::activeCount(), 0);
}

using TweenPunchShake = TweenFixture;

TEST_F(TweenPunchShake, PunchSwingsOutAndBackToTheStart) {
  t.SetLocalPosition({1, 1, 1});
  Tweens::PunchPosition(t, {0, 1, 0}, 1.0f, 4, 0.5f);
  // Both start outside the range of the swing, so the first frame replaces them.
  float high = -10, low = 10;
  for (int i = 0; i < 60; ++i) {
    world.Step();
    high = std::max(high, t.localPosition().y);
    low = std::min(low, t.localPosition().y);
  }
  EXPECT_GT(high, 1.5f);
  EXPECT_LT(low, 1.0f) << "swings back past the start";
  EXPECT_GT(low, 1.0f - 0.5f) << "elasticity 0.5 halves the swing back";
  EXPECT_TRUE(Near(t.localPosition(), {1, 1, 1}));

  // The two punches run at the same time on one target. They change different properties, so each
  // must return to its own start: scale 1 and the identity rotation.
  Tweens::PunchScale(t, glm::vec3(0.5f), 0.5f);
  Tweens::PunchRotation(t, {0, 30, 0}, 0.5f);
  world.Step(30);
  EXPECT_TRUE(Near(t.localScale(), glm::vec3(1)));
  EXPECT_TRUE(SameRotation(t.localRotation(), glm::quat(1, 0, 0, 0)));
}

TEST_F(TweenPunchShake, ShakeFadesToNothingAndEndsWhereItStarted) {
  t.SetLocalScale(glm::vec3(1));
  Tweens::ShakeScale(t, 2.0f, 0.2f, 10, 90, true);
  std::vector<float> deviation;
  for (int i = 0; i < 120; ++i) {
    world.Step();
    deviation.push_back(glm::distance(t.localScale(), glm::vec3(1)));
  }
  // Takes the largest deviation in the half-open range from..to. A single frame may catch the
  // shake close to its start, so the fade is judged by the peak of a window.
  auto maxIn = [&](int from, int to) {
    return *std::max_element(deviation.begin() + from, deviation.begin() + to);
  };
  EXPECT_GT(maxIn(0, 30), 0.1f);
  // Each axis may be off by up to 0.2, which puts the distance over three axes at no more than 0.2
  // times the square root of 3, about 0.35.
  EXPECT_LE(maxIn(0, 120), 0.2f * std::sqrt(3.0f) + 1e-4f) << "never past the strength";
  EXPECT_GT(maxIn(0, 30), maxIn(60, 90));
  EXPECT_GT(maxIn(60, 90), maxIn(100, 120));
  EXPECT_LT(maxIn(110, 120), 0.03f);
  EXPECT_EQ(deviation.back(), 0.0f);
}

TEST_F(TweenPunchShake, ShakeWithoutFadeKeepsItsStrengthAndIsSeeded) {
  // Each run builds its own world from the seed, so the random numbers start afresh and two runs
  // can be compared frame by frame.
  auto run = [](uint32_t seed) {
    TestWorld::Options o;
    o.seed = seed;
    TestWorld w(o);
    Transform& x = w.scene().CreateObject("X").transform();
    Tweens::ShakePosition(x, 1.0f, 1.0f, 10, 90, false);
    std::vector<float> xs;
    for (int i = 0; i < 60; ++i) {
      w.Step();
      // What is stored is the distance from the start, not the x coordinate.
      xs.push_back(glm::length(x.localPosition()));
    }
    EXPECT_EQ(x.localPosition(), glm::vec3(0));
    return xs;
  };
  auto a = run(3);
  EXPECT_EQ(a, run(3));
  EXPECT_NE(a, run(4));
  float lateMax = 0;
  // The last six of the 60 frames are left out, because the shake returns to its start by the end,
  // as run checks.
  for (int i = 40; i < 54; ++i) lateMax = std::max(lateMax, a[i]);
  EXPECT_NEAR(lateMax, 1.0f, 1e-4f) << "without fade-out the late jumps are as wide as the early ones";
}

}  // namespace
}  // namespace engine
