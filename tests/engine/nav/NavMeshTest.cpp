/*
 * Exercises the navigation surface from bake to walk: how it is built from a scene's floors and
 * obstacles, how it is rebuilt in the background when those change, and how agents move on it. The
 * SceneLoads tests let LoadScene do the baking, the NavBake tests call Bake themselves, and the
 * Lot tests begin on a surface that is already baked. Time moves only through the TestWorld. A
 * finished background bake replaces the old surface at the Agents stage of a frame, so the number
 * of steps between a change and its check is part of what is tested, with bakeCount as the main
 * witness.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "tests/engine/nav/NavTestSupport.h"

namespace engine {
namespace {

using namespace navtest;

// Reads the surface from the scene's own start-up, as game components do.
struct SurfaceProbe : Component {
  // Both flags start false, so a callback that never ran fails the test just like one that saw no
  // surface.
  bool bakedOnCreate = false;
  bool destinationTaken = false;
  void OnCreate() override { bakedOnCreate = Runtime::Current().Get<NavMesh>().isBaked(); }
  void OnStart() override {
    // The target lies on the 12 by 12 floor (-6 to 6 on each axis) and clear of the counter (-1 to
    // 1). Without an agent on the same object the flag stays false.
    if (auto* agent = GetComponent<NavAgent>()) destinationTaken = agent->SetDestination({4, 0, 4});
  }
};

// The straight line from the customer at (-4, -4) to the probe's target at (4, 4) runs through the
// counter at the origin, so arriving means walking round it.
void BuildShopFloor(Scene& scene) {
  AddFloor(scene, 0, 0, 12, 12);
  AddBlock(scene, 0, 0, 2, 2, "Counter");
  NavAgent& agent = AddAgent(scene, "Customer", {-4, 0, -4});
  agent.stoppingDistance = 0.3f;
  agent.object().AddComponent<SurfaceProbe>();
}

struct SceneLoads : ::testing::Test {
  // Registration is static and runs once for the suite, before any fixture has a world; each test
  // then loads the scenes by name. The lot covers x from 45 to 55 with its top at 1, so no point
  // of it can be mistaken for the shop's floor, which ends at x = 6.
  static void SetUpTestSuite() {
    Runtime::RegisterScene("Nav Shop", BuildShopFloor);
    Runtime::RegisterScene("Nav Empty", [](Scene& scene) { scene.CreateObject("Menu Canvas"); });
    Runtime::RegisterScene("Nav Lot", [](Scene& scene) { AddFloor(scene, 50, 0, 10, 10, 1.0f, "Lot"); });
  }
  testing::TestWorld world;
  NavMesh& mesh() { return world.runtime().Get<NavMesh>(); }
};

TEST_F(SceneLoads, TheSurfaceIsBakedBeforeTheScenesComponentsStart) {
  ASSERT_TRUE(world.LoadScene("Nav Shop"));
  EXPECT_TRUE(mesh().isBaked());
  EXPECT_EQ(mesh().bakeCount(), 1);
  EXPECT_FALSE(mesh().isBakePending());
  SceneObject* customer = world.scene().Find("Customer");
  ASSERT_NE(customer, nullptr);
  // Checked before the first Step: the flag was written in OnCreate, so the surface has to exist
  // by the time components are created.
  EXPECT_TRUE(customer->GetComponent<SurfaceProbe>()->bakedOnCreate);
  EXPECT_TRUE(customer->GetComponent<NavAgent>()->isOnNavMesh());
  // OnStart is expected to have run by the end of this frame, which is why destinationTaken is
  // read only afterwards.
  world.Step();
  EXPECT_TRUE(customer->GetComponent<SurfaceProbe>()->destinationTaken);
  NavAgent& agent = *customer->GetComponent<NavAgent>();
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 10.0f));
  EXPECT_LE(glm::distance(PositionOf(agent), {4, 0, 4}), agent.stoppingDistance);
  // Switching floors and obstacles on as the scene came up did not bake again.
  EXPECT_EQ(mesh().bakeCount(), 1);
}

TEST_F(SceneLoads, EachSceneGetsItsOwnSurfaceAndOneWithoutFloorsNone) {
  ASSERT_TRUE(world.LoadScene("Nav Shop"));
  ASSERT_TRUE(world.LoadScene("Nav Empty"));
  EXPECT_FALSE(mesh().isBaked());
  // A few frames show that no late background bake turns up for a scene without floors.
  world.Step(3);
  EXPECT_FALSE(mesh().isBaked());
  // Loading a scene without floors is an ordinary case and stays silent, unlike an explicit Bake,
  // which logs that there are no floors.
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Warning), 0);
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Error), 0);

  ASSERT_TRUE(world.LoadScene("Nav Lot"));
  EXPECT_TRUE(mesh().isBaked());
  EXPECT_FALSE(mesh().SamplePosition({0, 0, 0}, 1.0f).has_value());  // the shop's floor is gone
  // The query point is 0.5 above the lot's top, within the search distance of 1, and the sample is
  // expected to come back at the height of the surface, not of the query.
  auto onLot = mesh().SamplePosition({50, 1.5f, 0}, 1.0f);
  ASSERT_TRUE(onLot.has_value());
  EXPECT_NEAR(onLot->y, 1.0f, 0.03f);
}

TEST_F(SceneLoads, AgentsKeptAcrossScenesWalkOnTheNextSurface) {
  ASSERT_TRUE(world.LoadScene("Nav Shop"));
  SceneObject& guide = world.scene().CreateObject("Guide");
  // Off the shop's floor but on the lot's, so the agent can only find a surface here after the
  // second load.
  guide.transform().SetPosition({52, 1, 2});
  NavAgent& agent = guide.AddComponent<NavAgent>();
  // Has to come before the next load: the agent reference is used after the shop scene has been
  // replaced.
  world.scene().KeepAcrossScenes(guide);
  ASSERT_TRUE(world.LoadScene("Nav Lot"));
  world.Step();
  EXPECT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({48, 1, -2}));
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(agent); }, 5.0f));
  EXPECT_LT(Flat(PositionOf(agent), {48, 1, -2}), 0.05f);
}

TEST(NavBake, FloorsCoveredByObstaclesBakeNothingAndKeepThePreviousSurface) {
  testing::TestWorld world;
  NavMesh& mesh = world.runtime().Get<NavMesh>();
  AddFloor(world.scene(), 0, 0, 4, 4);
  ASSERT_TRUE(mesh.Bake(world.scene()));
  // The 5 by 5 block overlaps the 4 by 4 floor by half a metre on every side, leaving nothing to
  // walk on. Bake then returns false, keeps the earlier surface and does not raise bakeCount.
  AddBlock(world.scene(), 0, 0, 5, 5);
  EXPECT_FALSE(mesh.Bake(world.scene()));
  EXPECT_TRUE(world.log().ContainsSubstring("was not baked"));
  EXPECT_TRUE(mesh.isBaked());
  EXPECT_EQ(mesh.bakeCount(), 1);
}

TEST(NavBake, AnExplicitBakeWithoutFloorsSaysSo) {
  testing::TestWorld world;
  NavMesh& mesh = world.runtime().Get<NavMesh>();
  EXPECT_FALSE(mesh.Bake(world.scene()));
  EXPECT_FALSE(mesh.isBaked());
  EXPECT_TRUE(world.log().ContainsSubstring("no floors"));
  // With no surface, queries answer with an empty sample and an Invalid path, so callers can ask
  // without checking isBaked first.
  EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 5).has_value());
  EXPECT_EQ(mesh.CalculatePath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
}

TEST(NavBake, LowTablesAndOverhangsAreNotWalkedUnder) {
  testing::TestWorld world;
  NavMesh& mesh = world.runtime().Get<NavMesh>();
  AddFloor(world.scene(), 0, 0, 10, 10);
  // A rug too low to matter as height, and a table top with room only for a cat.
  SceneObject& rug = world.scene().CreateObject("Rug");
  // Centred at 0.05 and 0.1 high, the rug spans heights 0 to 0.1. The table top below spans 0.75
  // to 0.85.
  rug.transform().SetPosition({-3, 0.05f, 0});
  rug.AddComponent<NavObstacle>(glm::vec3(0), glm::vec3(2, 0.1f, 2));
  SceneObject& table = world.scene().CreateObject("Table");
  table.transform().SetPosition({3, 0.8f, 0});
  table.AddComponent<NavObstacle>(glm::vec3(0), glm::vec3(2, 0.1f, 2));
  ASSERT_TRUE(mesh.Bake(world.scene()));
  // The points are on the rug, on the floor beneath the table, and on the table top itself, since
  // an obstacle's upper face is no floor either. Each obstacle reaches 1 m from its centre, so a
  // search of 0.5 cannot find the open floor beside it.
  for (glm::vec3 p : {glm::vec3(-3, 0, 0), glm::vec3(3, 0, 0), glm::vec3(3, 0.85f, 0)}) {
    auto sample = mesh.SamplePosition(p, 0.5f);
    EXPECT_FALSE(sample.has_value()) << p.x << ", " << p.y;
  }
  // A control point on open floor, so that the failures above cannot come from an empty surface.
  EXPECT_TRUE(mesh.SamplePosition({0, 0, 3}, 0.1f).has_value());
}

TEST(NavBake, FlatPlanesAndTurnedFloorsAreWalkable) {
  testing::TestWorld world;
  NavMesh& mesh = world.runtime().Get<NavMesh>();
  SceneObject& plane = world.scene().CreateObject("Plane");
  plane.transform().SetPosition({0, 0.5f, 0});
  // A floor of zero height: its top is the object's own position, 0.5.
  plane.AddComponent<NavFloor>(glm::vec3(0), glm::vec3(6, 0, 6));
  // A walkway turned 45 degrees, scaled up from a unit box, sharing the plane's height.
  SceneObject& walk = world.scene().CreateObject("Walkway");
  walk.transform().SetPosition({6, 0.4f, 6});
  walk.transform().SetEulerAngles({0, 45, 0});
  // The scaled box is 0.2 high around 0.4, so its top is at 0.5, level with the plane. It is 2
  // wide and 12 long.
  walk.transform().SetLocalScale({2, 0.2f, 12});
  walk.AddComponent<NavFloor>();
  ASSERT_TRUE(mesh.Bake(world.scene()));
  auto onPlane = mesh.SamplePosition({1, 0.5f, 1}, 0.1f);
  ASSERT_TRUE(onPlane.has_value());
  EXPECT_NEAR(onPlane->y, 0.5f, 0.002f);
  // Along the walkway's own axis, 4 m out from its middle.
  glm::vec3 along = glm::vec3(6, 0.5f, 6) + walk.transform().forward() * 4.0f;
  // 4 m along the axis is inside the half length of 6, while 2 m sideways is 1 m past the edge and
  // out of reach of a 0.3 search. An unturned walkway would cover only x from 5 to 7 and miss the
  // first point, which is about 2.8 m off in x.
  EXPECT_TRUE(mesh.SamplePosition(along, 0.1f).has_value());
  EXPECT_FALSE(
      mesh.SamplePosition(glm::vec3(6, 0.5f, 6) + walk.transform().right() * 2.0f, 0.3f).has_value());
}

// ---- changes at run time ----

struct Lot : ::testing::Test {
  testing::TestWorld world;
  NavMesh& mesh() { return world.runtime().Get<NavMesh>(); }
  // Bakes directly instead of waiting for a background bake, so bakeCount is 1 when a test body
  // starts and the counts expected below build on that.
  void SetUp() override {
    AddFloor(world.scene(), 0, 0, 20, 20);
    ASSERT_TRUE(mesh().Bake(world.scene()));
  }
};

TEST_F(Lot, PlacingABuildingReBakesOnceInTheBackground) {
  NavAgent& laborer = AddAgent(world.scene(), "Laborer", {-8, 0, 0});
  laborer.SetDestination({8, 0, 0});
  // Lets the laborer get under way first, so the new surface arrives while a path is being
  // followed.
  world.Advance(0.5f);
  // Two buildings put down in one frame, across the laborer's way.
  AddBlock(world.scene(), 0, -3, 4, 6, "Studio");
  // Together the two cover x from -2 to 2 and z from -6 to 6, leaving a 4 m gap to the floor's
  // edge at either end for the detour.
  AddBlock(world.scene(), 0, 3, 4, 6, "Office");
  EXPECT_TRUE(mesh().isBakePending());
  EXPECT_EQ(mesh().bakeCount(), 1);
  world.Step();  // gathered, baking
  EXPECT_EQ(mesh().bakeCount(), 1);
  EXPECT_TRUE(mesh().isBakePending());
  world.Step();  // swapped in
  EXPECT_EQ(mesh().bakeCount(), 2);
  EXPECT_FALSE(mesh().isBakePending());
  bool throughBuildings = false;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        glm::vec3 p = PositionOf(laborer);
        // The same rectangle as the joint footprint of the buildings, tested in each check so that
        // a shortcut midway is not missed.
        if (std::abs(p.x) < 2.0f && std::abs(p.z) < 6.0f) throughBuildings = true;
        return Arrived(laborer);
      },
      20.0f));
  EXPECT_FALSE(throughBuildings);
  EXPECT_LT(Flat(PositionOf(laborer), {8, 0, 0}), 0.05f);
  EXPECT_EQ(mesh().bakeCount(), 2);
}

TEST_F(Lot, RemovingAnObstacleOpensTheWayAgain) {
  // As deep as the floor, the fence cuts it in two. The far side is then out of reach and the path
  // comes back Partial instead of Complete.
  SceneObject& wall = AddBlock(world.scene(), 0, 0, 0.4f, 20, "Fence");
  // One frame to gather the change and one to swap the result in.
  world.Step(2);
  ASSERT_EQ(mesh().bakeCount(), 2);
  EXPECT_EQ(mesh().CalculatePath({-3, 0, 0}, {3, 0, 0}).status, NavPathStatus::Partial);
  world.scene().Destroy(wall);
  world.Step();  // destroyed at the end of this frame
  world.Step();  // gathered at the next Agents stage
  world.Step();  // and swapped in at the one after
  EXPECT_EQ(mesh().bakeCount(), 3);
  NavPath path = mesh().CalculatePath({-3, 0, 0}, {3, 0, 0});
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // From x = -3 to 3 the straight way is 6 long, so this also shows that no detour is left over
  // from the fence.
  EXPECT_NEAR(path.Length(), 6.0f, 0.05f);
}

struct MoveCase {
  const char* name;
  std::function<void(Transform&)> change;
  // Whether the change should lead to a new bake once the obstacle has come to rest.
  bool rebakes;
};

class LotMoves : public Lot, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(LotMoves, AMovedObstacleReBakesOnceItHasSettled) {
  SceneObject& crate = AddBlock(world.scene(), 5, 5, 2, 2, "Crate");
  world.Step(2);
  ASSERT_EQ(mesh().bakeCount(), 2);
  ASSERT_FALSE(mesh().SamplePosition({5, 0, 5}, 0.5f).has_value());
  // Changed over several frames, as a tween would.
  for (int i = 0; i < 6; ++i) {
    // Applied six times, so the steps add up: the moved crate goes 9 units, from (5, 5) to (-4,
    // -4), still on the floor, and the turned one ends at 60 degrees.
    GetParam().change(crate.transform());
    world.Step();
    EXPECT_FALSE(mesh().isBakePending()) << "not while it still moves";
  }
  // The wait counts from the last change; the extra 0.1 s leaves room for the gathering and the
  // swap that follow.
  world.Advance(mesh().settleSeconds + 0.1f);
  EXPECT_EQ(mesh().bakeCount(), GetParam().rebakes ? 3 : 2);
  world.Advance(1.0f);
  EXPECT_EQ(mesh().bakeCount(), GetParam().rebakes ? 3 : 2) << "once";
  EXPECT_FALSE(mesh().isBakePending());
}

// TouchedInPlace writes the position it already has, so a transform that is merely set must not
// cost a bake. The names become test name suffixes, which have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Changes, LotMoves,
    ::testing::Values(MoveCase{"Moved",
                               [](Transform& t) { t.SetPosition(t.position() + glm::vec3(-1.5f, 0, -1.5f)); },
                               true},
                      MoveCase{"Scaled", [](Transform& t) { t.SetLocalScale(t.localScale() * 1.1f); }, true},
                      MoveCase{"Turned",
                               [](Transform& t) {
                                 t.Rotate({0, 10, 0});
                               },
                               true},
                      MoveCase{"TouchedInPlace", [](Transform& t) { t.SetPosition(t.position()); }, false}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(Lot, AMovedObstacleIsCutOutWhereItNowStands) {
  SceneObject& crate = AddBlock(world.scene(), 5, 5, 2, 2, "Crate");
  world.Step(2);
  EXPECT_FALSE(mesh().SamplePosition({5, 0, 5}, 0.5f).has_value());
  // Height 1 keeps the 2 m block standing on the floor at its new place. Both spots are checked,
  // as the old hole has to close too.
  crate.transform().SetPosition({-5, 1, -5});
  world.Advance(mesh().settleSeconds + 0.1f);
  EXPECT_TRUE(mesh().SamplePosition({5, 0, 5}, 0.5f).has_value());
  EXPECT_FALSE(mesh().SamplePosition({-5, 0, -5}, 0.5f).has_value());
}

class LotBakes : public Lot, public ::testing::WithParamInterface<BakeSwap> {};

TEST_P(LotBakes, AgentsWalkTheOldSurfaceUntilTheSwapAndNoRequestIsLost) {
  // Set before the first background request, so both bakes below run under the mode being tested.
  mesh().bakeSwap = GetParam();
  // The walk follows the diagonal while both blocks stand well off it, so any pause would come
  // from the baking and not from a detour.
  NavAgent& walker = AddAgent(world.scene(), "Walker", {-9, 0, -9});
  walker.SetDestination({9, 0, 9});
  world.Advance(0.3f);
  // Which surface the agents step on, seen from around the Agents stage.
  int beforeAgents = -1, afterAgents = -1;
  // The two hooks read the count on either side of the Agents stage within one frame, which pins
  // the swap to that stage.
  world.runtime().AddStageHook(Stage::LateUpdate, [&] { beforeAgents = mesh().bakeCount(); });
  world.runtime().AddStageHook(Stage::Animation, [&] { afterAgents = mesh().bakeCount(); });
  // Runs one frame and tells whether the walker moved more than 1 cm across the floor in it.
  auto stepMoves = [&] {
    glm::vec3 was = PositionOf(walker);
    world.Step();
    return Flat(PositionOf(walker), was) > 0.01f;
  };

  AddBlock(world.scene(), 6, -6, 2, 2, "First");
  EXPECT_TRUE(stepMoves()) << "walks on while the first bake runs";
  AddBlock(world.scene(), -6, 6, 2, 2, "Second");  // asked for during the bake
  // Waiting for the worker makes the timing the same under both swap modes. The finished result
  // still has to wait for the next Agents stage, so the old surface keeps answering.
  mesh().WaitForBake();
  EXPECT_EQ(mesh().bakeCount(), 1) << "done, but not in before an Agents stage";
  EXPECT_TRUE(mesh().SamplePosition({6, 0, -6}, 0.5f).has_value());

  EXPECT_TRUE(stepMoves());
  EXPECT_EQ(beforeAgents, 1);
  EXPECT_EQ(afterAgents, 2) << "swapped in at the Agents stage";
  EXPECT_FALSE(mesh().SamplePosition({6, 0, -6}, 0.5f).has_value());
  // The second block came after the first bake had gathered its input, so this surface does not
  // know it yet.
  EXPECT_TRUE(mesh().SamplePosition({-6, 0, 6}, 0.5f).has_value());
  EXPECT_TRUE(mesh().isBakePending()) << "the second request is being served";

  mesh().WaitForBake();
  EXPECT_TRUE(stepMoves());
  EXPECT_EQ(mesh().bakeCount(), 3);
  EXPECT_FALSE(mesh().SamplePosition({-6, 0, 6}, 0.5f).has_value());
  EXPECT_FALSE(mesh().isBakePending());
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(walker); }, 20.0f));
  EXPECT_LT(Flat(PositionOf(walker), {9, 0, 9}), 0.05f);
  EXPECT_EQ(mesh().bakeCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Swaps, LotBakes, ::testing::Values(BakeSwap::NextFrame, BakeSwap::WhenReady),
                         [](const ::testing::TestParamInfo<BakeSwap>& info) {
                           // Anything but NextFrame is named WhenReady, so a third mode needs a
                           // name of its own here; duplicate names are rejected.
                           return std::string(info.param == BakeSwap::NextFrame ? "NextFrame" : "WhenReady");
                         });

TEST_F(Lot, ABakeStillRunningWhenTheSceneGoesIsDropped) {
  mesh().bakeSwap = BakeSwap::WhenReady;
  AddBlock(world.scene(), 6, -6, 2, 2, "Crate");
  world.Step();
  ASSERT_TRUE(mesh().isBakePending());
  // Clear drops the current surface and disowns the bake in progress. The later wait and step give
  // its result every chance to appear, yet the count stays at 1.
  mesh().Clear();
  mesh().WaitForBake();
  world.Step();
  EXPECT_FALSE(mesh().isBaked());
  EXPECT_EQ(mesh().bakeCount(), 1);
  EXPECT_FALSE(mesh().isBakePending());
}

TEST_F(Lot, ManyAgentsFitAndAllArrive) {
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 60; ++i) {
    // Ten columns 2 apart and, by integer division, six rows 1.5 apart. Targets mirror x and lie 9
    // further on in z, so agents cross: number 23 starts at (-3, -6) and heads for (3, 3).
    float x = -9 + (i % 10) * 2.0f, z = -9 + (i / 10) * 1.5f;
    NavAgent& a = AddAgent(world.scene(), "Agent " + std::to_string(i), {x, 0, z});
    a.stoppingDistance = 0.5f;
    a.SetDestination({-x, 0, z + 9});
    agents.push_back(&a);
  }
  EXPECT_EQ(mesh().agentCount(), 60);
  bool all = world.RunUntil(
      [&] {
        for (NavAgent* a : agents)
          if (!Arrived(*a)) return false;
        return true;
      },
      60.0f);
  EXPECT_TRUE(all);
}

}  // namespace
}  // namespace engine
