#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/nav/NavTestSupport.h"

namespace engine {
namespace {

using namespace navtest;

// A 20 x 20 m room, baked before the test starts.
struct Room : ::testing::Test {
  testing::TestWorld world;
  Scene& scene() { return world.scene(); }
  NavMesh& mesh() { return world.runtime().Get<NavMesh>(); }

  void SetUp() override { AddFloor(scene(), 0, 0, 20, 20); }
  void Bake() { ASSERT_TRUE(mesh().Bake(scene())); }
};

struct StoppingCase {
  float stoppingDistance;
};

struct ReachesMarker : Room, ::testing::WithParamInterface<StoppingCase> {};

TEST_P(ReachesMarker, EndsWithinItsStoppingDistanceFacingItsWay) {
  Bake();
  NavAgent& agent = AddAgent(scene(), "Customer", {-5, 0, 0});
  agent.stoppingDistance = GetParam().stoppingDistance;
  glm::vec3 marker(5, 0, 3);
  ASSERT_TRUE(agent.SetDestination(marker));
  EXPECT_TRUE(agent.pathPending());
  EXPECT_FALSE(agent.hasPath());

  world.Step();
  EXPECT_FALSE(agent.pathPending());
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.remainingDistance(), glm::distance(glm::vec3(-5, 0, 0), marker), 0.3f);

  double startedAt = world.runtime().time;
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 10.0f));
  double took = world.runtime().time - startedAt;
  // 10.4 m at 3.5 m/s, with speeding up and slowing down.
  EXPECT_GT(took, 2.5);
  EXPECT_LT(took, 4.5);

  // The check the game's customers make on the object itself.
  glm::vec3 at = PositionOf(agent);
  float allowed = agent.stoppingDistance > 0 ? agent.stoppingDistance : 0.01f;
  EXPECT_LE(glm::distance(at, marker), allowed) << at.x << ", " << at.y << ", " << at.z;
  EXPECT_NEAR(at.y, 0.0f, 0.002f);  // feet on the floor's top
  EXPECT_LE(agent.remainingDistance(), std::max(agent.stoppingDistance, 0.02f));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.isPathPartial());
  EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
  glm::vec3 way = glm::normalize(marker - glm::vec3(-5, 0, 0));
  EXPECT_GT(glm::dot(agent.transform().forward(), way), 0.9f);

  // It stays there.
  world.Advance(1.0f);
  EXPECT_LE(glm::distance(PositionOf(agent), at), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(StoppingDistances, ReachesMarker,
                         ::testing::Values(StoppingCase{0.0f}, StoppingCase{0.1f}, StoppingCase{0.5f},
                                           StoppingCase{1.5f}));

TEST_F(Room, SpeedChangesTakeEffectWhileWalking) {
  Bake();
  NavAgent& agent = AddAgent(scene(), "Laborer", {-8, 0, 0});
  agent.SetDestination({8, 0, 0});
  world.Advance(1.0f);
  agent.speed = 1.0f;
  world.Advance(1.0f);
  EXPECT_NEAR(glm::length(agent.velocity()), 1.0f, 0.05f);
}

TEST_F(Room, TurnsTowardItsWayAtItsAngularSpeed) {
  Bake();
  NavAgent& agent = AddAgent(scene(), "Customer", {0, 0, -5});
  agent.angularSpeed = 90;
  agent.SetDestination({0, 0, 5});  // straight behind it: a half turn
  auto turned = [&] {
    return glm::degrees(std::acos(glm::clamp(-agent.transform().forward().z, -1.0f, 1.0f)));
  };
  world.Advance(1.0f);
  // Under way for a little less than the second; never more than 90 degrees in it.
  EXPECT_GT(turned(), 60.0f);
  EXPECT_LE(turned(), 90.5f);
  world.Advance(1.5f);
  EXPECT_NEAR(turned(), 180.0f, 1.0f);
  EXPECT_NEAR(agent.transform().up().y, 1.0f, 1e-5f);  // upright all the way
}

TEST_F(Room, TwoAgentsCrossingDoNotOverlap) {
  Bake();
  struct Walker {
    NavAgent* agent;
    glm::vec3 to;
  };
  // Head on, and a third crossing their line at right angles.
  std::vector<Walker> walkers = {
      {&AddAgent(scene(), "A", {-6, 0, 0}), {6, 0, 0}},
      {&AddAgent(scene(), "B", {6, 0, 0.05f}), {-6, 0, 0.05f}},
      {&AddAgent(scene(), "C", {0, 0, -6}), {0, 0, 6}},
  };
  for (Walker& w : walkers) w.agent->SetDestination(w.to);
  float closest = 100;
  bool allArrived = world.RunUntil(
      [&] {
        for (size_t i = 0; i < walkers.size(); ++i)
          for (size_t j = i + 1; j < walkers.size(); ++j)
            closest = std::min(closest, Flat(PositionOf(*walkers[i].agent), PositionOf(*walkers[j].agent)));
        for (Walker& w : walkers)
          if (!Arrived(*w.agent)) return false;
        return true;
      },
      15.0f);
  EXPECT_TRUE(allArrived);
  // Two radii are 0.6 m; a few centimetres of give while passing is fine.
  EXPECT_GT(closest, 0.5f);
  for (Walker& w : walkers) EXPECT_LT(Flat(PositionOf(*w.agent), w.to), 0.05f) << w.agent->object().name;
}

// Two meeting head on in a 2 m doorway, one coming in and one going out,
// both get through: neither stops short in front of the other.
TEST_F(Room, TwoAgentsMeetingHeadOnInADoorwayBothGetThrough) {
  AddBlock(scene(), -5.5f, 0, 9, 0.2f, "Wall Left");
  AddBlock(scene(), 5.5f, 0, 9, 0.2f, "Wall Right");
  Bake();
  NavAgent& in = AddAgent(scene(), "In", {0, 0, 4});
  NavAgent& out = AddAgent(scene(), "Out", {0, 0, -4});
  for (NavAgent* a : {&in, &out}) {
    a->speed = 1.4f;  // a walking pace
    a->acceleration = 6.0f;
  }
  in.SetDestination({0, 0, -6});
  out.SetDestination({0, 0, 6});
  EXPECT_TRUE(world.RunUntil([&] { return Arrived(in) && Arrived(out); }, 20.0f));
  EXPECT_LT(Flat(PositionOf(in), {0, 0, -6}), 0.05f);
  EXPECT_LT(Flat(PositionOf(out), {0, 0, 6}), 0.05f);
}

TEST_F(Room, AWalkerGoesAroundAStandingAgent) {
  Bake();
  NavAgent& standing = AddAgent(scene(), "Standing", {0, 0, 0});
  NavAgent& walker = AddAgent(scene(), "Walker", {-5, 0, 0});
  walker.SetDestination({5, 0, 0});
  float closest = 100;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        closest = std::min(closest, Flat(PositionOf(standing), PositionOf(walker)));
        return Arrived(walker);
      },
      10.0f));
  EXPECT_GT(closest, 0.5f);
  // The one standing is not shoved aside.
  EXPECT_LT(Flat(PositionOf(standing), {0, 0, 0}), 1e-4f);
}

TEST_F(Room, TwoAgentsSentToOneSpotBothEndTheirWalk) {
  Bake();
  NavAgent& first = AddAgent(scene(), "First", {-4, 0, 0});
  NavAgent& second = AddAgent(scene(), "Second", {-6, 0, 1});
  glm::vec3 gate(4, 0, 0);
  first.SetDestination(gate);
  second.SetDestination(gate);
  ASSERT_TRUE(
      world.RunUntil([&] { return !first.hasPath() && !second.hasPath() && !second.pathPending(); }, 15.0f));
  // They cannot both stand on it: each ends as close as it gets and says
  // how far short it is.
  EXPECT_LT(Flat(PositionOf(first), gate), 0.8f);
  EXPECT_LT(Flat(PositionOf(second), gate), 0.8f);
  EXPECT_GT(Flat(PositionOf(second), PositionOf(first)), 0.5f);
  EXPECT_NEAR(second.remainingDistance(), Flat(PositionOf(second), gate), 0.05f);
  EXPECT_EQ(glm::length(second.velocity()), 0.0f);
}

TEST_F(Room, StopHoldsTheAgentAndResumeCarriesOn) {
  Bake();
  NavAgent& agent = AddAgent(scene(), "Customer", {-8, 0, 0});
  agent.SetDestination({8, 0, 0});
  world.Advance(1.0f);
  agent.Stop();
  EXPECT_TRUE(agent.isStopped());
  world.Step();
  glm::vec3 stoppedAt = PositionOf(agent);
  float remaining = agent.remainingDistance();
  world.Advance(2.0f);
  EXPECT_LT(glm::distance(PositionOf(agent), stoppedAt), 1e-4f);
  EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.remainingDistance(), remaining, 1e-3f);

  agent.Resume();
  EXPECT_FALSE(agent.isStopped());
  world.Advance(0.5f);
  EXPECT_GT(Flat(PositionOf(agent), stoppedAt), 0.3f);
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 10.0f));
  EXPECT_LT(Flat(PositionOf(agent), {8, 0, 0}), 0.05f);
}

TEST_F(Room, WarpMovesAtOnceAndDropsThePath) {
  Bake();
  NavAgent& agent = AddAgent(scene(), "Staff", {-8, 0, 0});
  agent.SetDestination({8, 0, 0});
  world.Advance(0.5f);
  ASSERT_TRUE(agent.Warp({3, 0.5f, -4}));
  EXPECT_LT(glm::distance(PositionOf(agent), {3, 0, -4}), 0.03f);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  world.Advance(1.0f);
  EXPECT_LT(Flat(PositionOf(agent), {3, 0, -4}), 1e-4f);

  // It walks on from there.
  agent.SetDestination({3, 0, 4});
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 5.0f));
  EXPECT_LT(Flat(PositionOf(agent), {3, 0, 4}), 0.05f);

  // Nowhere near the surface: refused with a reason, nothing moves.
  glm::vec3 before = PositionOf(agent);
  EXPECT_FALSE(agent.Warp({40, 0, 40}));
  EXPECT_EQ(PositionOf(agent), before);
  EXPECT_TRUE(world.log().ContainsSubstring("cannot warp"));
}

TEST_F(Room, AStandingAgentFollowsItsObjectWhenMovedByHand) {
  Bake();
  NavAgent& agent = AddAgent(scene(), "Customer", {0, 0, 0});
  world.Step();
  // A small snap (as the end-of-walk tweens do) is kept exactly.
  agent.transform().SetPosition({0.4f, 0, 0.2f});
  world.Advance(0.5f);
  EXPECT_EQ(PositionOf(agent), glm::vec3(0.4f, 0, 0.2f));
  // A long move: the next walk starts from the new place.
  agent.transform().SetPosition({-6, 0, -6});
  world.Step();
  agent.SetDestination({-6, 0, -3});
  world.Step();
  EXPECT_NEAR(agent.remainingDistance(), 3.0f, 0.1f);
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 5.0f));
  EXPECT_LT(Flat(PositionOf(agent), {-6, 0, -3}), 0.05f);
}

TEST_F(Room, ADisabledAgentLeavesItsObjectAloneAndStartsAgainWhereItStands) {
  Bake();
  NavAgent& agent = AddAgent(scene(), "Staff", {-8, 0, 0});
  agent.SetDestination({8, 0, 0});
  world.Advance(0.5f);
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.hasPath());
  agent.transform().SetPosition({0, 0, 5});
  world.Advance(0.5f);
  EXPECT_EQ(PositionOf(agent), glm::vec3(0, 0, 5));
  // Asked to walk while switched off: refused, said once.
  EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
  EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
  EXPECT_EQ(world.log().Count("NavAgent 'Staff' is not active; SetDestination ignored"), 1);
  agent.SetEnabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  agent.SetDestination({0, 0, -5});
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 5.0f));
  EXPECT_LT(Flat(PositionOf(agent), {0, 0, -5}), 0.05f);
}

TEST_F(Room, TimeScaleZeroFreezesAgents) {
  Bake();
  NavAgent& agent = AddAgent(scene(), "Customer", {-8, 0, 0});
  agent.SetDestination({8, 0, 0});
  world.Advance(0.5f);
  glm::vec3 at = PositionOf(agent);
  world.runtime().timeScale = 0;
  world.Advance(1.0f);
  EXPECT_EQ(PositionOf(agent), at);
  world.runtime().timeScale = 1;
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 10.0f));
}

// ---- where the way is blocked ----

TEST_F(Room, ObstaclesAreWalkedAround) {
  // A wall across the room with gaps only at its ends.
  AddBlock(scene(), 0, 0, 0.4f, 14);
  Bake();
  NavPath path = mesh().CalculatePath({-3, 0, 0}, {3, 0, 0});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_GT(path.Length(), 14.0f);

  NavAgent& agent = AddAgent(scene(), "Customer", {-3, 0, 0});
  agent.SetDestination({3, 0, 0});
  bool crossedWall = false;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        glm::vec3 p = PositionOf(agent);
        // The wall's footprint grown by the agent's radius.
        if (std::abs(p.x) < 0.2f + 0.25f && std::abs(p.z) < 7.0f + 0.25f) crossedWall = true;
        return Arrived(agent);
      },
      15.0f));
  EXPECT_FALSE(crossedWall);
  EXPECT_LT(Flat(PositionOf(agent), {3, 0, 0}), 0.05f);
}

TEST_F(Room, AnUnreachableDestinationEndsAtTheNearestReachablePoint) {
  // A closed pen of walls in the middle of the room; the target is inside.
  AddBlock(scene(), 0, 3, 6.4f, 0.4f, "North");
  AddBlock(scene(), 0, -3, 6.4f, 0.4f, "South");
  AddBlock(scene(), 3, 0, 0.4f, 6.4f, "East");
  AddBlock(scene(), -3, 0, 0.4f, 6.4f, "West");
  Bake();
  NavAgent& agent = AddAgent(scene(), "Customer", {-8, 0, 0});
  agent.stoppingDistance = 0.2f;
  ASSERT_TRUE(agent.SetDestination({0, 0, 0}));
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 15.0f));
  EXPECT_TRUE(agent.isPathPartial());
  glm::vec3 at = PositionOf(agent);
  // Outside the pen, against its wall (wall face 0.2 m out, plus the agent's radius).
  EXPECT_GT(std::max(std::abs(at.x), std::abs(at.z)), 3.2f);
  EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), 3.8f);
  world.Advance(3.0f);
  EXPECT_LT(glm::distance(PositionOf(agent), at), 1e-4f);
  EXPECT_FALSE(agent.hasPath());
}

TEST(NavIslands, ADestinationOnAnotherFloorEndsAtTheEdgeOfThisOne) {
  testing::TestWorld world;
  AddFloor(world.scene(), -5, 0, 6, 6, 0, "Near");
  AddFloor(world.scene(), 5, 0, 6, 6, 0, "Far");  // a 4 m gap between them
  ASSERT_TRUE(world.runtime().Get<NavMesh>().Bake(world.scene()));
  NavAgent& agent = AddAgent(world.scene(), "Laborer", {-6, 0, 0});
  agent.SetDestination({5, 0, 0});
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 10.0f));
  EXPECT_TRUE(agent.isPathPartial());
  // The near floor ends at x = -2; the agent keeps its radius from the edge.
  EXPECT_NEAR(PositionOf(agent).x, -2.3f, 0.15f);
  EXPECT_NEAR(PositionOf(agent).z, 0.0f, 0.15f);
}

TEST_F(Room, ADestinationFarFromAnySurfaceIsRefusedOnce) {
  Bake();
  NavAgent& agent = AddAgent(scene(), "Customer", {0, 0, 0});
  world.Step();
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(agent.SetDestination({50, 0, 50}));
    world.Step();
  }
  EXPECT_EQ(PositionOf(agent), glm::vec3(0));
  EXPECT_FALSE(agent.pathPending());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Warning), 1);
  // A destination just off the surface is taken to the nearest walkable point.
  EXPECT_TRUE(agent.SetDestination({12, 0, 0}));
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 10.0f));
  EXPECT_NEAR(PositionOf(agent).x, 9.7f, 0.15f);
}

TEST_F(Room, NumbersThatAreNotNumbersAreRefused) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  SceneObject& broken = AddFloor(scene(), 0, 30, 5, 5, 0, "Broken Floor");
  broken.GetComponent<NavFloor>()->size.x = nan;
  Bake();
  EXPECT_TRUE(
      world.log().ContainsSubstring("NavFloor 'Broken Floor' has a position or size that is not a number"));
  NavAgent& agent = AddAgent(scene(), "Customer", {0, 0, 0});
  world.Step();
  EXPECT_FALSE(agent.SetDestination({nan, 0, 0}));
  EXPECT_FALSE(agent.SetDestination({0, inf, 0}));
  EXPECT_FALSE(agent.Warp({nan, nan, nan}));
  EXPECT_FALSE(world.runtime().Get<NavMesh>().SamplePosition({nan, 0, 0}, 1).has_value());
  EXPECT_EQ(world.runtime().Get<NavMesh>().CalculatePath({0, 0, 0}, {inf, 0, 0}).status,
            NavPathStatus::Invalid);
  EXPECT_EQ(PositionOf(agent), glm::vec3(0));
  // Silly settings walk as slowly as allowed, never as NaN.
  agent.speed = nan;
  agent.radius = -1;
  agent.SetDestination({3, 0, 0});
  world.Advance(1.0f);
  EXPECT_LT(glm::distance(PositionOf(agent), glm::vec3(0)), 1e-3f);
  agent.speed = 2;
  agent.radius = 0.3f;
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 5.0f));
  glm::vec3 at = PositionOf(agent);
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
  EXPECT_LT(Flat(at, {3, 0, 0}), 0.05f);
}

// ---- without a surface ----

TEST(NavUnbaked, AnAgentWithoutASurfaceWarnsOnceAndStaysPut) {
  testing::TestWorld world;
  NavAgent& agent = AddAgent(world.scene(), "Customer", {1, 0, 2});
  world.Step();
  EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
  world.Advance(1.0f);
  EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
  EXPECT_EQ(PositionOf(agent), glm::vec3(1, 0, 2));
  EXPECT_FALSE(agent.pathPending());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.velocity(), glm::vec3(0));
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Warning), 1);
  EXPECT_TRUE(world.log().ContainsSubstring("NavAgent 'Customer' has no walkable surface"));
}

TEST(NavUnbaked, AnAgentOffTheFloorWarnsOnceAndStaysPut) {
  testing::TestWorld world;
  AddFloor(world.scene(), 0, 0, 10, 10);
  NavAgent& agent = AddAgent(world.scene(), "Customer", {30, 0, 0});  // on an unbaked floor
  world.Step(2);  // the floor's bake starts, then is swapped in
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
  world.Advance(1.0f);
  EXPECT_EQ(PositionOf(agent), glm::vec3(30, 0, 0));
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Warning), 1);
  EXPECT_TRUE(world.log().ContainsSubstring("NavAgent 'Customer' is not on the walkable surface"));
  // Put back on the floor, it walks again.
  agent.transform().SetPosition({4, 0, 0});
  world.Step();
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.SetDestination({-4, 0, 0}));
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 5.0f));
}

}  // namespace
}  // namespace engine
