#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/nav/NavWalk.h"
#include "tests/engine/nav/NavTestSupport.h"

namespace engine {
namespace {

using namespace navtest;

// A walking character: its own component starts the walks, as the game's
// walkers do, and counts its arrivals.
struct Walker : Component {
  int arrivals = 0;
  bool holding = false;
  void Walk(Transform& marker) {
    WalkWatch watch;
    watch.held = [this] { return holding; };
    watch.onArrived = [this] { ++arrivals; };
    StartRoutine(WalkTo(GetComponent<NavAgent>(), marker, std::move(watch)));
  }
};

struct WalkRoom : ::testing::Test {
  testing::TestWorld world;
  Scene& scene() { return world.scene(); }

  void SetUp() override {
    AddFloor(scene(), 0, 0, 20, 20);
    ASSERT_TRUE(world.runtime().Get<NavMesh>().Bake(scene()));
  }
  Transform& Marker(glm::vec3 at, const std::string& name = "Marker") {
    SceneObject& o = scene().CreateObject(name);
    o.transform().SetPosition(at);
    return o.transform();
  }
  Walker& AddWalker(glm::vec3 at) {
    NavAgent& agent = AddAgent(scene(), "Walker", at);
    agent.stoppingDistance = 0.3f;
    return agent.object().AddComponent<Walker>();
  }
  int CountSubstring(const std::string& text) {
    int n = 0;
    for (const auto& line : world.log().Lines())
      if (line.text.find(text) != std::string::npos) ++n;
    return n;
  }
};

// Someone stands on the end of the walk: the crowd ends it short. Once that
// one steps away, the walk is asked again and arrives.
TEST_F(WalkRoom, AWalkBlockedAtItsEndArrivesWhenTheWayClears) {
  Transform& marker = Marker({4, 0, 0});
  NavAgent& blocker = AddAgent(scene(), "Blocker", {4, 0, 0});
  Walker& walker = AddWalker({-4, 0, 0});
  NavAgent& agent = *walker.GetComponent<NavAgent>();
  walker.Walk(marker);
  ASSERT_TRUE(world.RunUntil([&] { return !agent.pathPending() && !agent.hasPath(); }, 15.0f));
  EXPECT_EQ(walker.arrivals, 0);
  world.Advance(3.0f);
  EXPECT_EQ(walker.arrivals, 0) << "arrived through someone standing on its end";
  blocker.transform().SetPosition({4, 0, 5});
  ASSERT_TRUE(world.RunUntil([&] { return walker.arrivals == 1; }, 5.0f)) << "never asked again";
  EXPECT_LT(Flat(PositionOf(agent), marker.position()), 0.3f);
  EXPECT_EQ(CountSubstring("made no progress"), 0);
}

// Carried off the walkable floor, a walker makes no progress: after 20 s it
// says so, is put back on the floor near where it stands and arrives.
TEST_F(WalkRoom, AWalkerOffTheFloorIsPutBackAfterTwentySecondsAndArrives) {
  Transform& marker = Marker({4, 0, 0}, "Till");
  Walker& walker = AddWalker({-4, 0, 0});
  walker.Walk(marker);
  world.Step(5);
  walker.transform().SetPosition({-4, 0, 14});  // 4 m past the floor's edge
  world.Advance(kStuckSeconds - 1.0f);
  EXPECT_EQ(CountSubstring("made no progress"), 0) << "too early";
  ASSERT_TRUE(world.RunUntil([&] { return walker.arrivals == 1; }, 20.0f));
  EXPECT_EQ(CountSubstring("Walker made no progress towards Till for 20 s, stuck at (-4.00, 0.00, 14.00)"),
            1);
}

// Standing on purpose is not being stuck: a walker held (by its own flag, a
// stop, its agent switched off) or whose walk was replaced by a later one
// is neither asked again nor put back, however long it stands.
TEST_F(WalkRoom, AHeldWalkerOrAnOldWalkIsLeftAlone) {
  for (const char* how : {"held", "stopped", "disabled", "replaced"}) {
    SCOPED_TRACE(how);
    world.log().Clear();
    Transform& marker = Marker({4, 0, 0});
    NavAgent& blocker = AddAgent(scene(), "Blocker", {4, 0, 0});
    Walker& walker = AddWalker({-4, 0, 0});
    NavAgent& agent = *walker.GetComponent<NavAgent>();
    walker.Walk(marker);
    ASSERT_TRUE(world.RunUntil([&] { return !agent.pathPending() && !agent.hasPath(); }, 15.0f));
    const std::string c = how;
    if (c == "held") walker.holding = true;
    if (c == "stopped") agent.Stop();
    if (c == "disabled") agent.SetEnabled(false);
    if (c == "replaced") agent.ResetPath();
    const glm::vec3 at = PositionOf(agent);
    blocker.transform().SetPosition({4, 0, 5});
    world.Advance(2 * kStuckSeconds);
    EXPECT_EQ(CountSubstring("made no progress"), 0);
    EXPECT_EQ(walker.arrivals, 0);
    EXPECT_LT(Flat(PositionOf(agent), at), 0.05f) << "walked on";
    scene().Destroy(walker.object());
    scene().Destroy(blocker.object());
    scene().Destroy(marker.object());
    world.Step();
  }
}

}  // namespace
}  // namespace engine
