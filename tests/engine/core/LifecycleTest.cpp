// Hook order of components: build scopes, enable/disable, start, destroy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Journal;
using testing::Recorder;
using testing::TestWorld;
using testing::WithoutFrameHooks;

// Notes what its fields held when OnCreate ran, to show whether the wiring was finished by then.
// The starting -1 tells a hook that never ran from one that saw the default 0.
struct Wired : Component {
  int valueSeenInCreate = -1;
  int value = 0;
  Ref<SceneObject> partner;
  bool partnerSeenInCreate = false;
  void OnCreate() override {
    valueSeenInCreate = value;
    partnerSeenInCreate = static_cast<bool>(partner);
  }
};

TEST(CoreLifecycle, BuildScopeDefersHooksUntilTheTreeIsWired) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Scene& scene = world.scene();
  Wired* wired = nullptr;
  {
    Scene::BuildScope scope(scene);
    SceneObject& a = scene.CreateObject("A");
    a.AddComponent<Recorder>(j);
    SceneObject& b = scene.CreateObject("B", &a.transform());
    b.AddComponent<Recorder>(j);
    wired = &b.AddComponent<Wired>();
    wired->value = 42;
    wired->partner = a;
    // AddComponent has run twice for recorders by now, but the open scope holds their hooks back.
    EXPECT_THAT(j, IsEmpty());
  }
  // Leaving the scope runs Create and Enable as a pair for each component in creation order, not
  // all creates first. B's OnCreate may therefore find A already enabled.
  EXPECT_THAT(j, ElementsAre("A.Create", "A.Enable", "B.Create", "B.Enable"));
  EXPECT_EQ(wired->valueSeenInCreate, 42);
  EXPECT_TRUE(wired->partnerSeenInCreate);

  j.clear();
  world.Step();
  // Every start of the build comes before any update.
  EXPECT_THAT(j, ElementsAre("A.Start", "B.Start", "A.Update", "B.Update", "A.Late", "B.Late"));
  j.clear();
  world.Step();
  EXPECT_THAT(j, ElementsAre("A.Update", "B.Update", "A.Late", "B.Late"));
}

TEST(CoreLifecycle, OutsideABuildScopeHooksRunAtOnce) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  // With no scope open, AddComponent itself runs Create and Enable before it returns, so fields
  // set afterwards come too late for OnCreate.
  world.scene().CreateObject("A").AddComponent<Recorder>(j);
  EXPECT_THAT(j, ElementsAre("A.Create", "A.Enable"));
}

TEST(CoreLifecycle, SpawningInsideOnCreateDoesNotCutTheBuildShort) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Scene& scene = world.scene();
  Template child{"Child", [&](SceneObject& root) { root.AddComponent<Recorder>(j); }};
  {
    Scene::BuildScope scope(scene);
    auto& first = scene.CreateObject("First").AddComponent<Recorder>(j);
    // Runs inside First's Create, while Second and Third still wait for theirs. The spawned child
    // is completed at once, between First's Create and Enable, and the outer queue must then go on
    // where it stopped.
    first.onCreate = [&] { scene.Spawn(child); };
    scene.CreateObject("Second").AddComponent<Recorder>(j);
    scene.CreateObject("Third").AddComponent<Recorder>(j);
  }
  EXPECT_THAT(j, ElementsAre("First.Create", "Child.Create", "Child.Enable", "First.Enable", "Second.Create",
                             "Second.Enable", "Third.Create", "Third.Enable"));
}

TEST(CoreLifecycle, SpawnPlacesTheRootAndBuildsTheTemplate) {
  TestWorld world;
  Scene& scene = world.scene();
  SceneObject& parent = scene.CreateObject("Parent");
  // Away from the origin, so that a world position taken as a local one would put the crate at x =
  // 11 instead of 1.
  parent.transform().SetPosition({10, 0, 0});
  Template tmpl{"Crate", [](SceneObject& root) {
                  root.scene().CreateObject("Lid", &root.transform()).transform().SetLocalPosition({0, 1, 0});
                }};
  SceneObject& crate = scene.Spawn(tmpl, {1, 2, 3}, QuatFromEuler({0, 90, 0}), &parent.transform());
  EXPECT_EQ(crate.name, "Crate");
  EXPECT_EQ(crate.transform().parent(), &parent.transform());
  EXPECT_NEAR(glm::distance(crate.transform().position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  ASSERT_NE(crate.transform().Find("Lid"), nullptr);
  // The lid's local (0, 1, 0) lies on the axis of the 90 degree turn, so the rotation leaves it
  // alone and it ends one above the crate.
  EXPECT_NEAR(glm::distance(crate.transform().Find("Lid")->position(), glm::vec3(1, 3, 3)), 0.0f, 1e-5f);
}

TEST(CoreLifecycle, ComponentCreatedDuringUpdateStartsOnTheNextFrame) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  auto& spawner = world.scene().CreateObject("Spawner").AddComponent<Recorder>(j);
  world.Step();
  spawner.onUpdate = [&] {
    spawner.onUpdate = nullptr;
    world.scene().CreateObject("Late").AddComponent<Recorder>(j);
  };
  j.clear();
  world.Step();
  // The newcomer gets Create and Enable in the middle of the update pass but joins neither that
  // pass nor the late one of the same frame.
  EXPECT_THAT(j, ElementsAre("Spawner.Update", "Late.Create", "Late.Enable", "Spawner.Late"));
  j.clear();
  world.Step();
  // Its Start now comes ahead of every update in the frame, including that of the older Spawner.
  EXPECT_THAT(j, ElementsAre("Late.Start", "Spawner.Update", "Late.Update", "Spawner.Late", "Late.Late"));
}

// Each case switches something off and on again and lists the hooks of the
// child's recorder that follow.
struct ActivityCase {
  const char* name;
  // Called with on false and then true; it must switch the child's recorder off and back on, by
  // whatever route.
  std::function<void(SceneObject& parent, SceneObject& child, Component& c, bool on)> toggle;
};

class CoreActivity : public ::testing::TestWithParam<ActivityCase> {};

TEST_P(CoreActivity, OffThenOnGivesDisableThenEnableAndNoUpdatesBetween) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  SceneObject& parent = world.scene().CreateObject("Parent");
  SceneObject& child = world.scene().CreateObject("C", &parent.transform());
  auto& rec = child.AddComponent<Recorder>(j);
  // Gets Create, Enable and Start out of the way, so that a repeat of one would show in the
  // cleared journal.
  world.Step();
  j.clear();

  GetParam().toggle(parent, child, rec, false);
  // Disable is written during the call itself, before another frame runs.
  EXPECT_THAT(j, ElementsAre("C.Disable"));
  EXPECT_FALSE(rec.isActiveAndEnabled());
  world.Step(3);
  EXPECT_THAT(j, ElementsAre("C.Disable"));
  GetParam().toggle(parent, child, rec, true);
  EXPECT_THAT(j, ElementsAre("C.Disable", "C.Enable"));  // no second Create or Start
  world.Step();
  EXPECT_THAT(j, ElementsAre("C.Disable", "C.Enable", "C.Update", "C.Late"));
}

// The four routes act on the object, its parent, the component and the place in the tree, and must
// give the same hooks. The last lambda turns each case's name into the test's name, so names must
// be unique and made of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Toggles, CoreActivity,
    ::testing::Values(
        ActivityCase{"SetActiveOnObject", [](SceneObject&, SceneObject& c, Component&, bool on) { c.SetActive(on); }},
        ActivityCase{"SetActiveOnParent", [](SceneObject& p, SceneObject&, Component&, bool on) { p.SetActive(on); }},
        ActivityCase{"SetEnabled", [](SceneObject&, SceneObject&, Component& c, bool on) { c.SetEnabled(on); }},
        ActivityCase{"MoveUnderInactiveParent",
                     [](SceneObject& p, SceneObject& c, Component&, bool on) {
                       static SceneObject* holder = nullptr;
                       if (!on) {
                         holder = &c.scene().CreateObject("Holder");
                         // Made inactive before the child moves, so the move alone is what
                         // switches the child off.
                         holder->SetActive(false);
                         c.transform().SetParent(&holder->transform());
                       } else {
                         // The child's own active flag was never touched, so going back under an
                         // active parent is enough to enable it.
                         c.transform().SetParent(&p.transform());
                       }
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoreLifecycle, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Scene& scene = world.scene();
  SceneObject* o = nullptr;
  {
    Scene::BuildScope scope(scene);
    o = &scene.CreateObject("Sleeper");
    o->AddComponent<Recorder>(j);
    // Must happen inside the scope: outside one, AddComponent would already have run Create.
    o->SetActive(false);
  }
  world.Step(2);
  EXPECT_THAT(j, IsEmpty());
  // The first activation runs the held-back Create and Enable at once, while Start still waits for
  // the next frame.
  o->SetActive(true);
  EXPECT_THAT(j, ElementsAre("Sleeper.Create", "Sleeper.Enable"));
  world.Step();
  EXPECT_THAT(WithoutFrameHooks(j), ElementsAre("Sleeper.Create", "Sleeper.Enable", "Sleeper.Start"));
}

TEST(CoreLifecycle, DisabledComponentGetsCreateButNotEnableOrStart) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Scene& scene = world.scene();
  Recorder* rec = nullptr;
  {
    Scene::BuildScope scope(scene);
    rec = &scene.CreateObject("R").AddComponent<Recorder>(j);
    // Here the object stays active and just the component is off. That holds back Enable and Start
    // but not Create, unlike an inactive object, which holds back all three.
    rec->SetEnabled(false);
  }
  world.Step();
  EXPECT_THAT(j, ElementsAre("R.Create"));
  rec->SetEnabled(true);
  world.Step();
  EXPECT_THAT(j, ElementsAre("R.Create", "R.Enable", "R.Start", "R.Update", "R.Late"));
}

TEST(CoreLifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Scene& scene = world.scene();
  SceneObject& parent = scene.CreateObject("P");
  parent.AddComponent<Recorder>(j);
  SceneObject& child = scene.CreateObject("K", &parent.transform());
  child.AddComponent<Recorder>(j);
  // Created last, so P and K have already had this frame's Update when the killer destroys them.
  auto& killer = scene.CreateObject("Killer").AddComponent<Recorder>(j);
  world.Step();
  // These references do not keep their targets alive: they turn empty once the objects are really
  // gone, which is checked after the step.
  Ref<SceneObject> parentRef = parent;
  Ref<SceneObject> childRef = child;
  Ref<Recorder> recRef = child.GetComponent<Recorder>();
  killer.onUpdate = [&] {
    killer.onUpdate = nullptr;
    scene.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still readable during the frame";
    EXPECT_TRUE(parentRef->isDestroyed());
    // Destroying the parent marks its whole subtree at once, though removal comes later.
    EXPECT_TRUE(childRef->isDestroyed());
    EXPECT_EQ(scene.Find("P"), nullptr) << "a destroyed object is no longer found";
  };
  j.clear();
  world.Step();
  // The doomed ones miss this frame's later hooks; disables come before destroys.
  EXPECT_THAT(j, ElementsAre("P.Update", "K.Update", "Killer.Update", "Killer.Late", "P.Disable", "K.Disable",
                             "P.Destroy", "K.Destroy"));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  // Only the killer's object is left; the child went with its parent.
  EXPECT_EQ(scene.objectCount(), 1);
}

TEST(CoreLifecycle, DestroyingAChildDetachesItFromItsParent) {
  TestWorld world;
  Scene& scene = world.scene();
  SceneObject& parent = scene.CreateObject("P");
  SceneObject& child = scene.CreateObject("K", &parent.transform());
  scene.Destroy(child);
  // The child stays attached until the end of a frame, so the count is read after a step.
  world.Step();
  EXPECT_EQ(parent.transform().childCount(), 0);
  EXPECT_FALSE(parent.isDestroyed());
}

TEST(CoreLifecycle, DestroyWithDelayWaitsForScaledTime) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Scene& scene = world.scene();
  SceneObject& o = scene.CreateObject("O");
  o.AddComponent<Recorder>(j);
  Ref<SceneObject> ref = o;
  // The delay runs on scaled time: 0.45 seconds pass, the paused second adds nothing, and 0.1 more
  // makes 0.55, past the 0.5 asked for.
  scene.Destroy(o, 0.5f);
  world.Advance(0.45f);
  EXPECT_TRUE(ref);
  EXPECT_FALSE(ref->isDestroyed());
  Time::SetTimeScale(0);
  world.Advance(1.0f);
  EXPECT_TRUE(ref) << "a paused clock holds a delayed destroy";
  // Lets the countdown go on, and also restores the static time scale for the tests that follow.
  Time::SetTimeScale(1);
  world.Advance(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(WithoutFrameHooks(j).back(), "O.Destroy");
}

TEST(CoreLifecycle, DestroyingOnlyAComponentKeepsTheObject) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Scene& scene = world.scene();
  SceneObject& o = scene.CreateObject("O");
  auto& rec = o.AddComponent<Recorder>(j);
  // A second component on the same object, to show that its neighbour's removal leaves it in
  // place.
  auto& wired = o.AddComponent<Wired>();
  Ref<Recorder> ref = rec;
  scene.Destroy(rec);
  EXPECT_EQ(o.GetComponent<Recorder>(), &rec) << "removed at the end of the frame";
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(o.GetComponent<Wired>(), &wired);
  // The step ran a full frame, yet there is no Start or Update: a component already marked for
  // destruction is passed over. Disable still comes before Destroy.
  EXPECT_THAT(j, ElementsAre("O.Create", "O.Enable", "O.Disable", "O.Destroy"));
}

TEST(CoreLifecycle, OnDestroyCanDestroyMoreAndSpawnWithoutHarm) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Scene& scene = world.scene();
  auto& a = scene.CreateObject("A").AddComponent<Recorder>(j);
  scene.CreateObject("B").AddComponent<Recorder>(j);
  // Runs in the middle of the end-of-frame removal and both destroys and creates objects, so that
  // pass must cope with its lists growing while it works through them.
  a.onDestroy = [&] {
    scene.Destroy(*scene.Find("B"));
    scene.CreateObject("Phoenix").AddComponent<Recorder>(j);
  };
  scene.Destroy(a.object());
  world.Step();
  EXPECT_EQ(scene.Find("A"), nullptr);
  // B was marked during the removal pass itself and must still go in the same frame, not the next
  // one.
  EXPECT_EQ(scene.Find("B"), nullptr);
  EXPECT_NE(scene.Find("Phoenix"), nullptr);
  // Checks that both entries are there without fixing their order among the others.
  EXPECT_THAT(WithoutFrameHooks(j), ::testing::IsSupersetOf({"B.Destroy", "Phoenix.Create"}));
}

TEST(CoreLifecycle, NeverCreatedComponentGetsNoDestroy) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Scene& scene = world.scene();
  SceneObject* o;
  {
    Scene::BuildScope scope(scene);
    o = &scene.CreateObject("Sleeper");
    o->AddComponent<Recorder>(j);
    // Set before the scope closes, so Create never runs for this recorder.
    o->SetActive(false);
  }
  scene.Destroy(*o);
  world.Step();
  // Destroy is paired with Create: a component that never had the first must not get the second,
  // nor a Disable.
  EXPECT_THAT(j, IsEmpty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Overrides OnStart alone, so it has to be started once without taking part in the per-frame
// hooks.
struct OnlyStart : Component {
  int starts = 0;
  void OnStart() override { ++starts; }
};

TEST(CoreLifecycle, ThinningTheUpdateListKeepsTheOrderAndLateComersStart) {
  Journal j;  // outlives the world, whose teardown still writes to it
  TestWorld world;
  Scene& scene = world.scene();
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 100; ++i) {
    objects.push_back(&scene.CreateObject("R" + std::to_string(i)));
    objects.back()->AddComponent<Recorder>(j);
    objects.back()->AddComponent<OnlyStart>();  // never updated: no per-frame hooks of its own
  }
  world.Step();
  // Keeps those whose number ends in 3, ten out of a hundred, so that the update list becomes
  // mostly gaps.
  for (int i = 0; i < 100; ++i)
    if (i % 10 != 3) scene.Destroy(*objects[i]);
  world.Step();  // the list is compacted at the end of this frame
  auto& late = scene.CreateObject("Late").AddComponent<Recorder>(j);
  // Outside a scope it has already had Create and Enable, but it goes off before a frame could
  // start it. Its Start therefore stays owed through the two frames that follow.
  late.SetEnabled(false);
  world.Step(2);
  late.SetEnabled(true);
  // Cleared after enabling, so that the journal holds just the hooks of the next frame.
  j.clear();
  world.Step();
  // Late updates are dropped, which keeps the expected list to starts and updates.
  Journal updates;
  for (auto& e : j)
    if (e.find(".Update") != std::string::npos || e.find(".Start") != std::string::npos) updates.push_back(e);
  // The survivors keep their creation order after the thinning. The late one starts before all
  // updates but is updated last, as it was created last.
  EXPECT_THAT(updates, ElementsAre("Late.Start", "R3.Update", "R13.Update", "R23.Update", "R33.Update", "R43.Update",
                                   "R53.Update", "R63.Update", "R73.Update", "R83.Update", "R93.Update",
                                   "Late.Update"));
  // Still 1 after several frames and a compaction, so nothing was started twice.
  EXPECT_EQ(objects[3]->GetComponent<OnlyStart>()->starts, 1);
}

}  // namespace
}  // namespace engine
