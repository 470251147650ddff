/*
 * Checks how an AnimationController turns triggers into states and blended poses, with a TestWorld
 * stepping the frames. Setting a trigger leaves it pending; the next step takes at most one
 * transition from the pending triggers, uses up the one it took and starts a blend from the pose
 * on show. The tests therefore set triggers, step or advance the world, and then read state, pose,
 * pending triggers and records. Most use the game's ready-made graphs, and the last builds its own
 * to reach the odd cases.
 */
#include "engine/anim/AnimationController.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

struct AnimationTest : ::testing::Test {
  TestWorld world;

  // The build scope is still open while the controller is added and closes on return. The scene
  // owns the object, so the reference is good until the object is destroyed.
  AnimationController& Make(std::shared_ptr<const AnimationGraph> graph, const char* name = "Character") {
    Scene::BuildScope scope(world.scene());
    return world.scene().CreateObject(name).AddComponent<AnimationController>(std::move(graph));
  }

  // What the game's characters do: clear the triggers of their kind, set one.
  static void SetAnimationTrigger(AnimationController& a, const char* name,
                                  std::initializer_list<const char*> clears = {"Idle", "Walk", "PickItem", "GiveItem"}) {
    // Clearing comes first because the list may hold the very trigger to be set: with "Walk" the
    // other order would wipe out the new request. Triggers outside the list, such as "Sit", stay
    // pending if they were not used up.
    for (const char* t : clears) a.ClearTrigger(t);
    a.SetTrigger(name);
  }
};

TEST_F(AnimationTest, EachCharacterKindMapsItsTriggersToStatesAndPoses) {
  struct Case {
    std::shared_ptr<const AnimationGraph> graph;
    const char* trigger;
    PoseKind pose;
  };
  // Lists differ by kind because a name the graph does not know can log a warning, and the test
  // ends by requiring none. They are initializer lists, whose elements live only as long as these
  // variables; the copy made in the loop refers to the same elements.
  const auto laborer = {"Idle", "Walk", "Build"};
  const auto actor = {"Idle"};
  const auto customer = {"Idle", "Walk", "PickItem", "GiveItem"};
  const Case cases[] = {
      {AnimationGraph::Customer(), "Walk", PoseKind::Walk},
      {AnimationGraph::Customer(), "PickItem", PoseKind::Pick},
      {AnimationGraph::Customer(), "GiveCash", PoseKind::Give},
      {AnimationGraph::Customer(), "GiveItem", PoseKind::Give},
      {AnimationGraph::Customer(), "Sit", PoseKind::Sit},
      {AnimationGraph::Customer(), "Play", PoseKind::Play},
      {AnimationGraph::Companion(), "Walk", PoseKind::Walk},
      {AnimationGraph::Companion(), "Play", PoseKind::Play},
      {AnimationGraph::Laborer(), "Walk", PoseKind::Walk},
      {AnimationGraph::Laborer(), "Hammer", PoseKind::Hammer},
      {AnimationGraph::Laborer(), "Build", PoseKind::Build},
      {AnimationGraph::Actor(), "Sit", PoseKind::Sit},
      {AnimationGraph::Actor(), "Hammer", PoseKind::Hammer},
  };
  for (const Case& c : cases) {
    AnimationController& a = Make(c.graph);
    EXPECT_EQ(a.currentState(), "Idle");
    // Compares pointers, so it relies on each ready-made graph being one shared object returned by
    // every call. The companion falls through to the customer's list.
    auto clears = c.graph == AnimationGraph::Laborer() ? laborer
                  : c.graph == AnimationGraph::Actor() ? actor
                                                       : customer;
    SetAnimationTrigger(a, c.trigger, clears);
    EXPECT_EQ(a.currentState(), "Idle") << "a trigger takes effect in the Animation stage";
    world.Step();
    EXPECT_EQ(a.currentState(), c.trigger);
    EXPECT_EQ(a.currentPose(), c.pose) << c.trigger;
    EXPECT_FALSE(a.IsTriggerSet(c.trigger)) << "used up by the transition";
    SetAnimationTrigger(a, "Idle", clears);
    world.Step();
    EXPECT_EQ(a.currentState(), "Idle") << c.trigger;
    world.scene().Destroy(a.object());
  }
  // One more step, so that the last destroyed controller has left the system before the count is
  // read.
  world.Step();
  EXPECT_EQ(world.runtime().Get<AnimationSystem>().controllerCount(), 0);
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Warning), 0);
}

// The two records differ in what they count. Fired triggers are noted at each SetTrigger, so
// "Idle" appears twice, while the history notes states entered and begins with the entry state,
// which no trigger caused. Clearing triggers leaves no mark in either.
TEST_F(AnimationTest, RecordsTriggersFiredAndStatesEntered) {
  AnimationController& a = Make(AnimationGraph::Customer());
  SetAnimationTrigger(a, "Walk");
  world.Step();
  SetAnimationTrigger(a, "Idle");
  a.SetTrigger("Idle");  // set twice: recorded twice, one transition
  world.Step();
  SetAnimationTrigger(a, "Sit");
  world.Step();
  EXPECT_EQ(a.firedTriggers(), (std::vector<std::string>{"Walk", "Idle", "Idle", "Sit"}));
  EXPECT_EQ(a.stateHistory(), (std::vector<std::string>{"Idle", "Walk", "Idle", "Sit"}));
  a.ClearRecords();
  EXPECT_TRUE(a.firedTriggers().empty());
  EXPECT_TRUE(a.stateHistory().empty());
}

TEST_F(AnimationTest, ClearedTriggerNeverFires) {
  AnimationController& a = Make(AnimationGraph::Customer());
  a.SetTrigger("Walk");
  a.ClearTrigger("Walk");
  world.Step(3);
  EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimationTest, TriggerLeadingNowhereStaysSetUntilCleared) {
  // The companion only ever clears these two.
  AnimationController& a = Make(AnimationGraph::Companion());
  // The companion's graph knows this trigger but gives it no state to lead to. That is why it
  // stays pending without a warning, unlike the unknown name in the next test.
  a.SetTrigger("PickItem");
  world.Step(5);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_TRUE(a.IsTriggerSet("PickItem"));
  a.ClearTrigger("PickItem");
  EXPECT_FALSE(a.IsTriggerSet("PickItem"));
  // A pending trigger that leads nowhere does not hold up one that does.
  a.SetTrigger("GiveItem");
  // "GiveItem" was set first and is still pending, yet "Play" fires in the very next step.
  a.SetTrigger("Play");
  world.Step();
  EXPECT_EQ(a.currentState(), "Play");
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Warning), 0);
}

// Three calls with the same unknown name log a single warning, and the name is not recorded as
// fired.
TEST_F(AnimationTest, UnknownTriggerWarnsOnceAndChangesNothing) {
  AnimationController& a = Make(AnimationGraph::Companion());
  a.SetTrigger("Sit");  // a customer trigger, not a companion one
  a.SetTrigger("Sit");
  a.ClearTrigger("Sit");
  world.Step();
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_TRUE(a.firedTriggers().empty());
  EXPECT_EQ(world.log().Count("Animation trigger \"Sit\" does not exist"), 1);
}

TEST_F(AnimationTest, OneTransitionPerFrameInTheOrderTriggersWereSet) {
  AnimationController& a = Make(AnimationGraph::Customer());
  a.SetTrigger("Walk");
  a.SetTrigger("Sit");
  world.Step();
  EXPECT_EQ(a.currentState(), "Walk");
  EXPECT_TRUE(a.IsTriggerSet("Sit"));
  world.Step();
  EXPECT_EQ(a.currentState(), "Sit");
}

// The trigger is used up although the state stays: the clock runs on past its earlier value and
// the history gains no second "Hammer".
TEST_F(AnimationTest, TriggerOfTheCurrentStateDoesNotRestartIt) {
  AnimationController& a = Make(AnimationGraph::Laborer());
  a.SetTrigger("Hammer");
  world.Advance(1.0f);
  float before = a.stateTime();
  EXPECT_GT(before, 0.9f);
  a.SetTrigger("Hammer");
  world.Step();
  EXPECT_FALSE(a.IsTriggerSet("Hammer"));
  EXPECT_GT(a.stateTime(), before);
  EXPECT_EQ(a.stateHistory().size(), 2u);  // Idle, Hammer
}

TEST_F(AnimationTest, SwitchBlendsFromThePoseOnShow) {
  AnimationController& a = Make(AnimationGraph::Customer());
  // The first advance of 1 s outlasts this blend, so the seated pose is complete when sampled.
  // Later, 0.25 s is halfway through the blend back, and a further 0.3 s makes 0.55 s, just past
  // its end.
  a.transitionDuration = 0.5f;
  a.SetTrigger("Sit");
  world.Advance(1.0f);
  Pose seated = a.SamplePose();
  EXPECT_FALSE(a.isInTransition());
  EXPECT_LT(seated.hipsOffset.y, -0.4f);

  a.SetTrigger("Idle");
  world.Step();
  EXPECT_TRUE(a.isInTransition());
  // The step that switches must show the old pose unchanged: the blend starts with its full weight
  // on the pose being left.
  EXPECT_NEAR(a.SamplePose().hipsOffset.y, seated.hipsOffset.y, 1e-4f) << "no jump at the switch";
  world.Advance(0.25f);
  float mid = a.SamplePose().hipsOffset.y;
  EXPECT_GT(mid, seated.hipsOffset.y + 0.1f);
  EXPECT_LT(mid, -0.1f);
  world.Advance(0.3f);
  EXPECT_FALSE(a.isInTransition());
  EXPECT_NEAR(a.SamplePose().hipsOffset.y, 0.0f, 1e-5f);
}

// With the time scale at 0, a second of frames adds nothing to the state's clock. A disabled
// controller still accepts a trigger and keeps it pending, so "Build" takes effect in the first
// step after it is enabled again.
TEST_F(AnimationTest, PausedGameHoldsTheClockAndDisabledControllersWait) {
  AnimationController& a = Make(AnimationGraph::Laborer());
  a.SetTrigger("Walk");
  world.Step();
  Time::SetTimeScale(0);
  world.Advance(1.0f);
  EXPECT_FLOAT_EQ(a.stateTime(), 0.0f);
  Time::SetTimeScale(1);

  a.SetEnabled(false);
  a.SetTrigger("Build");
  world.Step(3);
  EXPECT_EQ(a.currentState(), "Walk");
  a.SetEnabled(true);
  world.Step();
  EXPECT_EQ(a.currentState(), "Build");
}

// Shows that SetEntryState overrides the first state added, that Play switches at once without a
// step, and that unknown names are logged instead of stopping the game.
TEST(AnimationGraphTest, ScenesCanBuildTheirOwnGraph) {
  TestWorld world;
  auto graph = std::make_shared<AnimationGraph>();
  graph->AddState("Stand", PoseKind::Idle)
      .AddState("Wave", PoseKind::Give)
      .AddTrigger("Hello", "Wave")
      .AddTrigger("Bye", "Nowhere")  // logged, kept as a trigger leading nowhere
      .SetEntryState("Wave");
  EXPECT_TRUE(world.log().Contains("Animation trigger \"Bye\" leads to unknown state \"Nowhere\""));
  // The lambda limits the build scope to creating the object, so it has closed before the state is
  // read.
  AnimationController& a = [&]() -> AnimationController& {
    Scene::BuildScope scope(world.scene());
    return world.scene().CreateObject("Host").AddComponent<AnimationController>(graph);
  }();
  EXPECT_EQ(a.currentState(), "Wave");
  a.Play("Stand");
  EXPECT_EQ(a.currentState(), "Stand");
  a.SetTrigger("Bye");
  world.Step();
  EXPECT_EQ(a.currentState(), "Stand");
  a.Play("Missing");
  EXPECT_TRUE(world.log().Contains("Animation state \"Missing\" does not exist"));

  // An empty graph neither crashes nor names a state.
  a.SetGraph(std::make_shared<AnimationGraph>());
  a.SetTrigger("Hello");
  world.Step();
  EXPECT_EQ(a.currentState(), "");
  a.SetGraph(nullptr);
  EXPECT_TRUE(world.log().ContainsSubstring("given no graph"));
}

}  // namespace
}  // namespace engine
