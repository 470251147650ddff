// Finding objects, managers with a single instance, and switching scenes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;
using testing::TestWorld;
using testing::WithoutFrameHooks;

// Builds small object trees and checks lookup, layers, single-instance components and the change
// from one scene to another. The lookup tests read the tree directly, while destruction and scene
// changes are observed after stepping the world. The scene-switch tests share a fixture that
// registers two scenes once and points a global journal at the current test's own list, where
// Recorder components log their hooks. Together they pin down what a switch tears down, what it
// carries over and in which frame it happens.
struct Marker : Component {};
struct Special : Marker {};

TEST(CoreFind, ByNamePathTagAndTypeWithAndWithoutInactive) {
  TestWorld world;
  Scene& s = world.scene();
  SceneObject& hud = s.CreateObject("HUD");
  SceneObject& cash = s.CreateObject("Cash", &hud.transform());
  SceneObject& panel = s.CreateObject("Panel", &hud.transform());
  SceneObject& hidden = s.CreateObject("Hidden", &panel.transform());
  SceneObject& other = s.CreateObject("Cash");  // a second root of that name
  cash.tag = "Money";
  hidden.tag = "Money";
  cash.AddComponent<Marker>();
  hidden.AddComponent<Special>();
  // Only the panel is switched off, but its child counts as inactive too, so the plain searches
  // below skip both.
  panel.SetActive(false);

  EXPECT_EQ(s.Find("HUD/Cash"), &cash);
  // A bare name matches at any depth; the child under HUD was created before the root of the same
  // name, so it wins.
  EXPECT_EQ(s.Find("Cash"), &cash) << "first in creation order";
  EXPECT_EQ(s.Find("HUD/Panel/Hidden"), nullptr);
  EXPECT_EQ(s.FindIncludingInactive("HUD/Panel/Hidden"), &hidden);
  EXPECT_EQ(s.FindIncludingInactive("Hidden"), &hidden);
  EXPECT_EQ(s.Find("Panel/Hidden"), nullptr) << "paths start at a root";
  EXPECT_EQ(s.Find("HUD/Nope"), nullptr);
  EXPECT_EQ(s.Find(""), nullptr);

  EXPECT_EQ(s.FindWithTag("Money"), &cash);
  EXPECT_THAT(s.FindObjectsWithTag("Money"), ElementsAre(&cash));
  EXPECT_EQ(s.FindWithTag("Nothing"), nullptr);

  EXPECT_EQ(s.FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(s.FindObjectsOfType<Marker>(true).size(), 2u) << "derived types count, inactive included";
  EXPECT_EQ(s.FindObjectOfType<Special>(), nullptr);
  EXPECT_EQ(s.FindObjectOfType<Special>(true), hidden.GetComponent<Special>());
  // The object stays active here; disabling the component alone is enough to hide it from a search
  // by type.
  cash.GetComponent<Marker>()->SetEnabled(false);
  EXPECT_EQ(s.FindObjectOfType<Marker>(), nullptr) << "a disabled component is not found";

  EXPECT_THAT(s.RootObjects(), ElementsAre(&hud, &other));
  EXPECT_EQ(hud.GetComponentInChildren<Special>(), nullptr);
  EXPECT_EQ(hud.GetComponentInChildren<Special>(true), hidden.GetComponent<Special>());
  // The search begins at the object itself and accepts derived types, so it returns the object's
  // own Special, even though that object is inactive.
  EXPECT_EQ(hidden.GetComponentInParent<Marker>(), hidden.GetComponent<Special>());
  EXPECT_EQ(hud.GetComponentsInChildren<Marker>(true).size(), 2u);
}

TEST(CoreFind, LayersByName) {
  TestWorld world;
  Layers::Define(9, "Examine");
  SceneObject& o = world.scene().CreateObject("O");
  SceneObject& child = world.scene().CreateObject("Child", &o.transform());
  // "UI" resolves to 5 without a Define in this test. An unknown name logs a warning and leaves
  // the layer as it was.
  o.SetLayer("UI");
  EXPECT_EQ(o.layer(), 5);
  o.SetLayer("No Such Layer");
  EXPECT_EQ(o.layer(), 5);
  EXPECT_TRUE(world.log().ContainsSubstring("Layer 'No Such Layer' is not defined"));
  o.SetLayerRecursively(Layers::NameToLayer("Examine"));
  EXPECT_EQ(child.layer(), 9);
  // The unknown name adds no bit, leaving 1 + 512 = 513. It must be skipped, because its lookup
  // gives -1 and a shift by -1 is undefined.
  EXPECT_EQ(Layers::GetMask({"Default", "Examine", "Missing"}), (1u << 0) | (1u << 9));
  EXPECT_EQ(Layers::NameToLayer("Missing"), -1);
  EXPECT_EQ(Layers::LayerToName(9), "Examine");
}

// ---- Single instance ----

struct Manager : Component, SingleInstance<Manager> {
  // Read by OnCreate when the claim is made, so a different mode has to be in place before that
  // hook runs.
  Duplicate mode = Duplicate::RemoveObject;
  bool claimed = false;
  void OnCreate() override { claimed = ClaimInstance(this, mode); }
  // Runs for rejected duplicates as well, so the release may clear Instance only when it points at
  // this very object.
  void OnDestroy() override { ReleaseInstance(this); }
};

// Claims without ever releasing, to show that destroying the component clears Instance by itself.
struct Forgetful : Component, SingleInstance<Forgetful> {
  void OnCreate() override { ClaimInstance(this); }
};

TEST(CoreSingleInstance, FirstWinsAndADuplicateRemovesItsObject) {
  TestWorld world;
  Scene& s = world.scene();
  Manager& first = s.CreateObject("First").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance, &first);
  SceneObject& dupObject = s.CreateObject("Second");
  Manager& dup = dupObject.AddComponent<Manager>();
  // The duplicate can still be read at this point: losing the claim only marks its object for
  // removal, which the next step carries out.
  EXPECT_FALSE(dup.claimed);
  EXPECT_EQ(Manager::Instance, &first);
  world.Step();
  EXPECT_EQ(s.Find("Second"), nullptr);
  EXPECT_EQ(Manager::Instance, &first) << "the duplicate's OnDestroy must not clear the winner";
  s.Destroy(first.object());
  world.Step();
  EXPECT_EQ(Manager::Instance, nullptr);
}

TEST(CoreSingleInstance, ADuplicateCanRemoveOnlyItselfAndKeepItsObject) {
  TestWorld world;
  Scene& s = world.scene();
  s.CreateObject("First").AddComponent<Manager>();
  SceneObject& host = s.CreateObject("Host");
  {
    // Holds OnCreate back until the scope closes. Without it the claim would run inside
    // AddComponent with the default RemoveObject mode, before the assignment, and the host would
    // be removed.
    Scene::BuildScope scope(s);
    host.AddComponent<Manager>().mode = Duplicate::RemoveComponent;
    host.AddComponent<Marker>();
  }
  world.Step();
  EXPECT_EQ(s.Find("Host"), &host);
  EXPECT_EQ(host.GetComponent<Manager>(), nullptr);
  EXPECT_NE(host.GetComponent<Marker>(), nullptr);
}

TEST(CoreSingleInstance, InstanceIsClearedEvenWithoutReleaseAndByANewRun) {
  {
    TestWorld world;
    Forgetful& f = world.scene().CreateObject("F").AddComponent<Forgetful>();
    EXPECT_EQ(Forgetful::Instance, &f);
    world.scene().Destroy(f.object());
    world.Step();
    EXPECT_EQ(Forgetful::Instance, nullptr);
  }
  TestWorld world;
  world.scene().CreateObject("M").AddComponent<Manager>();
  ASSERT_NE(Manager::Instance, nullptr);
  // The manager is still alive at this point, so the null below comes from the reset and not from
  // a destroy.
  RunState::ResetAll();
  EXPECT_EQ(Manager::Instance, nullptr);
}

// ---- Scene switching ----

// Registers two small scenes once; each holds a recorder writing to `journal`.
Journal* journal = nullptr;
// The builders read the global pointer each time a scene is built, not when it is registered, so
// one registration serves every test's own journal.
struct Scenes {
  Scenes() {
    Runtime::RegisterScene("Core Alpha", [](Scene& s) {
      s.CreateObject("Alpha").AddComponent<Recorder>(*journal);
    });
    Runtime::RegisterScene("Core Beta", [](Scene& s) {
      SceneObject& root = s.CreateObject("Beta");
      root.AddComponent<Recorder>(*journal);
      s.CreateObject("Beta Child", &root.transform()).AddComponent<Recorder>(*journal);
    });
  }
};

class CoreSceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // A function-local static is constructed once per process, so later tests do not register the
    // same names again.
    static Scenes once;
    journal = &j;
  }
  // The world is a local of the test body and is gone by now, so its recorders no longer refer to
  // the list that is about to go away with the fixture.
  void TearDown() override { journal = nullptr; }
  Journal j;
};

TEST_F(CoreSceneLoad, LoadSceneSwitchesAtTheEndOfTheFrame) {
  TestWorld world;
  ASSERT_TRUE(world.LoadScene("Core Alpha"));
  EXPECT_EQ(world.scene().name(), "Core Alpha");
  // Lets Alpha have its Start before the journal is cleared, which is why only the trigger's Start
  // is expected below.
  world.Step();
  auto& trigger = world.scene().CreateObject("Trigger").AddComponent<Recorder>(j);
  trigger.onUpdate = [&] {
    // Cleared first so that the load is requested once, however many updates follow.
    trigger.onUpdate = nullptr;
    world.runtime().LoadScene("Core Beta");
    EXPECT_EQ(world.scene().name(), "Core Alpha");
  };
  j.clear();
  world.Step();
  // Teardown goes newest first, and both objects are disabled before either is destroyed. The new
  // scene is built parent before child and gets only Create and Enable in this frame, with no
  // Start or Update yet.
  EXPECT_EQ(world.scene().name(), "Core Beta");
  // The old scene finishes its frame, is torn down, then the new one is built.
  EXPECT_THAT(j, ElementsAre("Trigger.Start", "Alpha.Update", "Trigger.Update", "Alpha.Late", "Trigger.Late",
                             "Trigger.Disable", "Alpha.Disable", "Trigger.Destroy", "Alpha.Destroy",
                             "Beta.Create", "Beta.Enable", "Beta Child.Create", "Beta Child.Enable"));
  EXPECT_TRUE(world.log().Contains("Scene loaded: Core Beta"));
}

TEST_F(CoreSceneLoad, UnknownSceneIsRefusedAndNothingChanges) {
  TestWorld world;
  world.LoadScene("Core Alpha");
  EXPECT_FALSE(world.runtime().LoadScene("Core Nowhere"));
  EXPECT_FALSE(world.runtime().LoadSceneNow("Core Nowhere"));
  EXPECT_EQ(world.runtime().LoadSceneAsync("Core Nowhere"), nullptr);
  world.Step();
  EXPECT_EQ(world.scene().name(), "Core Alpha");
  // Each of the three ways to load logs the refusal once, and none of them leaves a switch waiting
  // for the step above.
  EXPECT_EQ(world.log().Count("Scene 'Core Nowhere' does not exist"), 3);
}

TEST_F(CoreSceneLoad, KeptObjectsSurviveWithTheirComponentsWorking) {
  TestWorld world;
  world.LoadScene("Core Alpha");
  SceneObject& keeper = world.scene().CreateObject("Keeper");
  auto& rec = keeper.AddComponent<Recorder>(j, "Keeper");
  SceneObject& kid = world.scene().CreateObject("Kid", &keeper.transform());
  int ticks = 0, calls = 0;
  // The counter has to be a parameter: this lambda is a temporary that ends with the statement,
  // while the routine runs on for many frames.
  rec.StartRoutine([](int& n) -> Routine {
    while (true) {
      co_await NextFrame();
      ++n;
    }
  }(ticks));
  rec.InvokeRepeating(0.5f, 0.5f, [&] { ++calls; });
  world.scene().KeepAcrossScenes(kid);  // keeps the whole tree from its root
  world.scene().Destroy(keeper, 1.0f);  // a delayed destroy carries over too
  world.Step();
  Ref<SceneObject> keeperRef = keeper;
  j.clear();

  world.LoadScene("Core Beta");
  // The keeper appears nowhere in this list: it is moved across without being disabled, destroyed
  // or created again.
  EXPECT_THAT(WithoutFrameHooks(j), ElementsAre("Alpha.Disable", "Alpha.Destroy", "Beta.Create", "Beta.Enable",
                                                "Beta Child.Create", "Beta Child.Enable"));
  Scene& beta = world.scene();
  EXPECT_EQ(beta.Find("Keeper"), &keeper);
  EXPECT_EQ(beta.Find("Keeper/Kid"), &kid);
  EXPECT_EQ(&keeper.scene(), &beta);
  // Beta has recorders of its own, so this also shows that kept objects come before those the new
  // scene builds.
  EXPECT_EQ(beta.FindObjectOfType<Recorder>(), &rec);
  int ticksBefore = ticks;
  world.Step(10);
  EXPECT_EQ(ticks, ticksBefore + 10);
  EXPECT_EQ(std::count(j.begin(), j.end(), "Keeper.Update"), 10);
  // Delays keep counting across the switch and do not restart. The eleven frames stepped here are
  // about 0.18 seconds, too early for the 0.5 second call; the next half second passes it, and the
  // one after passes the 1 second destroy.
  EXPECT_EQ(calls, 0);
  world.Advance(0.5f);
  EXPECT_EQ(calls, 1);
  world.Advance(0.5f);
  EXPECT_FALSE(keeperRef) << "the delayed destroy happened in the new scene";
}

TEST_F(CoreSceneLoad, LoadSceneNowFromInsideAnUpdateIsSafe) {
  TestWorld world;
  world.LoadScene("Core Alpha");
  auto& trigger = world.scene().CreateObject("Trigger").AddComponent<Recorder>(j);
  // More components after the trigger, so the update loop still has work to
  // do when the scene under it is torn down.
  for (int i = 0; i < 100; ++i) world.scene().CreateObject("Filler").AddComponent<Marker>();
  world.Step();
  // The switch happens while the update loop is inside this callback, so the loop must cope with
  // its remaining components vanishing before it regains control.
  trigger.onUpdate = [&] {
    trigger.onUpdate = nullptr;
    world.runtime().LoadSceneNow("Core Beta");
  };
  // Two steps leave room for both the switch and Beta's Start, which must happen exactly once.
  world.Step(2);
  EXPECT_EQ(world.scene().name(), "Core Beta");
  EXPECT_EQ(std::count(j.begin(), j.end(), "Beta.Start"), 1);
}

TEST_F(CoreSceneLoad, BackgroundLoadReportsProgressAndHoldsTheSwitchBack) {
  TestWorld world;
  world.LoadScene("Core Alpha");
  world.runtime().SetLoadTime("Core Beta", 0.5f);
  auto load = world.runtime().LoadSceneAsync("Core Beta");
  ASSERT_TRUE(load);
  load->allowSceneActivation = false;
  std::vector<float> progress;
  // 60 steps are one second, twice the load time, so a load that ignored the hold would have
  // finished long before the end.
  for (int i = 0; i < 60; ++i) {
    world.Step();
    progress.push_back(load->progress);
  }
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.front(), 0.0f);
  // Index 10 is the eleventh step, about 0.18 of the 0.5 seconds, so the value must still be
  // climbing.
  EXPECT_LT(progress[10], 0.9f);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f) << "held at 0.9";
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(world.scene().name(), "Core Alpha");

  // The load itself is already complete, so one step is enough to switch and move progress from
  // 0.9 to 1.
  load->allowSceneActivation = true;
  world.Step();
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(world.scene().name(), "Core Beta");
}

TEST_F(CoreSceneLoad, BackgroundLoadRunsOnRealTime) {
  TestWorld world;
  world.LoadScene("Core Alpha");
  Time::SetTimeScale(0);  // a paused game can still load the menu
  auto load = world.runtime().LoadSceneAsync("Core Beta");
  // No load time is set in this test, so the default has to fit in 0.2 real seconds. Counted in
  // scaled time the load would never finish.
  world.Advance(0.2f);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(world.scene().name(), "Core Beta");
}

}  // namespace
}  // namespace engine
