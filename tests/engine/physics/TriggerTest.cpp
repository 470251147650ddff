/*
 * Checks the enter and exit events that trigger volumes and the shapes crossing them receive. Most
 * tests put a walker and a volume in a test world, move or change one side, step the world and
 * compare the text lines recorded by components on both. TriggerLog keeps a list per object, while
 * TriggerJournal components write to one shared list and so also show the order between objects.
 * Table tests build a new world for each row, so no open pair carries over. Some changes end a
 * pair at once and others at the next step, so the place of each step matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavMesh.h"
#include "engine/tween/Tween.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// Moves its object by a function each frame, in OnUpdate.
class Walk : public Component {
 public:
  // Empty until a test sets it, which is why OnUpdate looks before calling: an empty std::function
  // throws when called.
  std::function<void(Transform&, float)> step;
  void OnUpdate() override {
    if (step) step(transform(), Runtime::Current().deltaTime);
  }
};

constexpr float kSpeed = 4.0f;

// A 2 x 2 x 2 volume at the origin and a small walker that starts at x = -4.
struct Crossing {
  // The members are initialised in this order and depend on it: the world first, then the objects
  // made in its scene, then the logs attached to those objects.
  TestWorld world;
  SceneObject& volume;
  SceneObject& walker;
  TriggerLog& volumeLog;
  TriggerLog& walkerLog;

  Crossing()
      : volume(MakeBox(world.scene(), "Volume", {0, 0, 0}, glm::vec3(2), true)),
        walker(world.scene().CreateObject("Walker")),
        volumeLog(volume.AddComponent<TriggerLog>()),
        walkerLog(walker.AddComponent<TriggerLog>()) {
    walker.transform().SetPosition({-4, 0, 0});
  }
};

// Adds a shape and a body that is moved through its transform and not by forces. The small box
// fits wholly inside the 2-unit volume.
void AddKinematicBox(SceneObject& o) {
  o.AddComponent<BoxShape>().size = glm::vec3(0.5f);
  o.AddComponent<Body>().SetKinematic(true);
}

void MoveRight(Transform& t, float dt) { t.Translate({kSpeed * dt, 0, 0}); }

struct MoverCase {
  const char* label;
  // Runs once on a finished Crossing, so it may replace the walker's start position or move the
  // volume instead.
  std::function<void(Crossing&)> setUp;
};

// However the walker is moved, the volume and the walker each hear one enter
// and one exit.
TEST(TriggerTest, WalkingThroughAVolumeGivesOneEnterAndOneExitToBothSides) {
  const MoverCase cases[] = {
      {"kinematic body moved by its transform",
       [](Crossing& c) {
         AddKinematicBox(c.walker);
         c.walker.AddComponent<Walk>().step = MoveRight;
       }},
      {"kinematic body resting inside for a second on its way",
       [](Crossing& c) {
         AddKinematicBox(c.walker);
         // The lambda is mutable because it counts down its own copy of rest. The walker enters at
         // about 0.69 s, waits from 1 s to 2 s at the centre and leaves at about 2.31 s, still
         // within the 2 s that the test runs on after the enter.
         c.walker.AddComponent<Walk>().step = [rest = 1.0f](Transform& t, float dt) mutable {
           if (t.position().x >= 0 && rest > 0) {
             rest -= dt;
             return;
           }
           MoveRight(t, dt);
         };
       }},
      {"kinematic body moved by a tween",
       [](Crossing& c) {
         AddKinematicBox(c.walker);
         // Eight units in 2 seconds, evenly spread, is the same 4 units per second as kSpeed.
         Tweens::Move(c.walker.transform(), {4, 0, 0}, 2.0f).SetEase(Ease::Linear);
       }},
      {"customer walked by a navigation agent",
       [](Crossing& c) {
         SceneObject& floor = c.world.scene().CreateObject("Nav Floor");
         // The slab is 0.2 thick, so a centre at -0.1 puts its top at y = 0, the height at which
         // the walker starts.
         floor.transform().SetPosition({0, -0.1f, 0});
         floor.AddComponent<NavFloor>(glm::vec3(0), glm::vec3(20, 0.2f, 20));
         // The mesh is baked after the floor exists and before the agent asks for a path on it. A
         // failed assertion in this lambda leaves only the lambda, not the test.
         ASSERT_TRUE(c.world.runtime().Get<NavMesh>().Bake(c.world.scene()));
         c.walker.AddComponent<CapsuleShape>(glm::vec3(0, 0.9f, 0), 0.3f, 1.8f);
         c.walker.AddComponent<Body>().SetKinematic(true);
         ASSERT_TRUE(c.walker.AddComponent<NavAgent>().SetDestination({4, 0, 0}));
       }},
      {"body moved at the tween stage",
       [](Crossing& c) {
         AddKinematicBox(c.walker);
         // The hook stays with the runtime after this function returns, so it holds a pointer to
         // the walker's transform. It is given no frame time and uses the fixed one of the test
         // world.
         Transform* t = &c.walker.transform();
         c.world.runtime().AddStageHook(Stage::Tweens, [t] { MoveRight(*t, TestWorld::kFrameTime); });
       }},
      {"body moved at the agent stage",
       [](Crossing& c) {
         AddKinematicBox(c.walker);
         Transform* t = &c.walker.transform();
         // The same movement at another stage of the frame: the events must not depend on where in
         // the frame the transform was written.
         c.world.runtime().AddStageHook(Stage::Agents, [t] { MoveRight(*t, TestWorld::kFrameTime); });
       }},
      {"dynamic body moved by the simulation",
       [](Crossing& c) {
         c.walker.AddComponent<BoxShape>().size = glm::vec3(0.5f);
         auto& body = c.walker.AddComponent<Body>();
         // Without this the box would drop as it crosses instead of keeping to y = 0.
         body.useGravity = false;
         body.SetVelocity({kSpeed, 0, 0});
       }},
      {"dynamic body falling through",
       [](Crossing& c) {
         // Replaces the start at x = -4 with one above the volume; from here gravity alone carries
         // the sphere through.
         c.walker.transform().SetPosition({0, 4, 0});
         c.walker.AddComponent<SphereShape>().radius = 0.25f;
         c.walker.AddComponent<Body>();
       }},
      {"character mover",
       [](Crossing& c) {
         auto& mover = c.walker.AddComponent<CharacterMover>();
         mover.radius = 0.25f;
         mover.height = 1.0f;
         // The capture refers to the component itself, not to a local, so it stays valid while the
         // walker keeps the mover. The transform is left unused because Move does the moving.
         c.walker.AddComponent<Walk>().step = [&mover](Transform&, float dt) {
           mover.Move({kSpeed * dt, 0, 0});
         };
       }},
      {"volume moved onto a resting dynamic body",
       [](Crossing& c) {
         MakeFloor(c.world.scene());
         // The walker's underside is at y = 0 and its near face at x = 3.75. The volume's leading
         // face starts at 1, so the gap is again 2.75 units.
         c.walker.transform().SetPosition({4, 0.25f, 0});
         c.walker.AddComponent<BoxShape>().size = glm::vec3(0.5f);
         c.walker.AddComponent<Body>();
         c.volume.AddComponent<Walk>().step = MoveRight;
       }},
      {"body on the volume's side, plain shape walking",
       [](Crossing& c) {
         // One body in the pair is enough, whichever side carries it; here the moving shape has
         // none.
         c.volume.AddComponent<Body>().SetKinematic(true);
         c.walker.AddComponent<BoxShape>().size = glm::vec3(0.5f);
         c.walker.AddComponent<Walk>().step = MoveRight;
       }},
  };
  for (const auto& mc : cases) {
    SCOPED_TRACE(mc.label);
    Crossing c;
    mc.setUp(c);
    // Stops as soon as the volume hears something. Both logs must then hold their single enter, so
    // the two sides are told together.
    ASSERT_TRUE(c.world.RunUntil([&] { return !c.volumeLog.events.empty(); }, 2.0f));
    EXPECT_EQ(c.volumeLog.events, (Lines{"enter Walker"}));
    EXPECT_EQ(c.walkerLog.events, (Lines{"enter Volume"}));
    // Time enough to leave in each row. The lists are compared whole, so a repeated enter or exit
    // fails as well.
    c.world.Advance(2.0f);
    EXPECT_EQ(c.volumeLog.events, (Lines{"enter Walker", "exit Walker"}));
    EXPECT_EQ(c.walkerLog.events, (Lines{"enter Volume", "exit Volume"}));
    // No pair may stay open in the world's own bookkeeping once both sides have heard the exit.
    EXPECT_EQ(Physics::World().overlapCount(), 0);
  }
}

TEST(TriggerTest, NothingIsReportedWithoutABodyOrBetweenLayersThatDoNotCollide) {
  const MoverCase cases[] = {
      {"neither side has a body", [](Crossing& c) { c.walker.AddComponent<BoxShape>(); }},
      {"the walker's body is switched off",
       [](Crossing& c) {
         c.walker.AddComponent<BoxShape>();
         c.walker.AddComponent<Body>().SetEnabled(false);
       }},
      {"the layers do not collide",
       [](Crossing& c) {
         // Switches off the pairing of layer 0 with layer 3, where the walker goes next. The
         // walker has a working body, so the layers alone must account for the silence.
         Physics::World().SetLayersCollide(0, 3, false);
         c.walker.SetLayer(3);
         AddKinematicBox(c.walker);
       }},
  };
  for (const auto& mc : cases) {
    SCOPED_TRACE(mc.label);
    Crossing c;
    mc.setUp(c);
    c.walker.AddComponent<Walk>().step = MoveRight;
    // Two seconds at 4 units per second take the walker from -4 to 4, right through the volume, so
    // silence cannot mean that it never arrived.
    c.world.Advance(2.0f);
    EXPECT_TRUE(c.volumeLog.events.empty());
    EXPECT_TRUE(c.walkerLog.events.empty());
  }
}

// A customer's own reach volume, or the player's, never reports the body
// that carries it; anybody else's shape still does.
TEST(TriggerTest, AVolumeDoesNotReportTheBodyOrMoverThatCarriesIt) {
  struct Case {
    const char* label;
    std::function<void(SceneObject&)> makeCarrier;
  } cases[] = {
      {"body", [](SceneObject& o) { AddKinematicBox(o); }},
      {"character mover", [](SceneObject& o) { o.AddComponent<CharacterMover>(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TestWorld world;
    SceneObject& carrier = world.scene().CreateObject("Carrier");
    c.makeCarrier(carrier);
    SceneObject& reach = world.scene().CreateObject("Reach", &carrier.transform());
    auto& sphere = reach.AddComponent<SphereShape>();
    sphere.radius = 2;
    sphere.isTrigger = true;
    SceneObject& held = MakeBox(world.scene(), "Held", {0, 0, -0.5f}, glm::vec3(0.3f));
    // Held has no body of its own and hangs below the carrier, so it must stay as silent as the
    // carrier's own shape.
    held.transform().SetParent(&reach.transform());
    auto& log = reach.AddComponent<TriggerLog>();
    world.Step(2);
    EXPECT_TRUE(log.events.empty()) << ::testing::PrintToString(log.events);
    // The visitor shows that the volume does work: it has its own body and stands 1 unit from the
    // centre of a sphere of radius 2.
    SceneObject& visitor = world.scene().CreateObject("Visitor");
    visitor.transform().SetPosition({1, 0, 0});
    AddKinematicBox(visitor);
    world.Step();
    EXPECT_EQ(log.events, (Lines{"enter Visitor"}));
  }
}

// A shape that leaves the world inside a volume ends its pair at once, and
// the exit goes to every live component of both sides; coming back inside
// is a new enter.
TEST(TriggerTest, SwitchingAShapeOffInsideAVolumeDeliversTheExit) {
  struct Case {
    const char* label;
    // Called with false to take something away and later with true to put the same thing back.
    std::function<void(Crossing&, bool on)> toggle;
    bool exitAtOnce;      // or at the next physics step
    bool walkerHearsIt;   // the walker's own components are live meanwhile
  } cases[] = {
      {"the walker's shape", [](Crossing& c, bool on) { c.walker.GetComponent<BoxShape>()->SetEnabled(on); }, true,
       true},
      {"the volume's shape", [](Crossing& c, bool on) { c.volume.GetComponent<BoxShape>()->SetEnabled(on); }, true,
       true},
      {"the walker's object", [](Crossing& c, bool on) { c.walker.SetActive(on); }, true, false},
      {"the walker's body", [](Crossing& c, bool on) { c.walker.GetComponent<Body>()->SetEnabled(on); }, false,
       true},
      {"the volume's trigger flag", [](Crossing& c, bool on) { c.volume.GetComponent<BoxShape>()->isTrigger = on; },
       false, true},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.label);
    Crossing c;
    // Placed at the centre before the first step, so the pair opens in that step without any
    // movement.
    c.walker.transform().SetPosition({0, 0, 0});
    AddKinematicBox(c.walker);
    c.world.Step();
    ASSERT_EQ(c.volumeLog.events, (Lines{"enter Walker"}));

    tc.toggle(c, false);
    // For a delayed exit, first make sure that nothing was sent by the change itself, then let a
    // step deliver it.
    if (!tc.exitAtOnce) {
      EXPECT_EQ(c.volumeLog.events.size(), 1u);
      c.world.Step();
    }
    EXPECT_EQ(c.volumeLog.events, (Lines{"enter Walker", "exit Walker"}));
    // An inactive object's own components are not told, so its log stops at the enter while the
    // volume still hears the exit.
    EXPECT_EQ(c.walkerLog.events, tc.walkerHearsIt ? (Lines{"enter Volume", "exit Volume"}) : (Lines{"enter Volume"}));
    // Further steps with the shape away must not send the exit again.
    c.world.Step(3);
    EXPECT_EQ(c.volumeLog.events.size(), 2u);

    tc.toggle(c, true);
    c.world.Step();
    EXPECT_EQ(c.volumeLog.events, (Lines{"enter Walker", "exit Walker", "enter Walker"}));
  }
}

// Destroying one side inside: the survivor hears the exit, the dead nothing.
TEST(TriggerTest, DestroyingAnObjectInsideAVolumeTellsOnlyTheSurvivor) {
  struct Case {
    const char* label;
    bool destroyWalker;
    // Lines in the order they are written, each starting with the object that heard the event. The
    // volume's enter comes before the walker's.
    Lines expected;
  } cases[] = {
      {"the walker", true, {"Volume enter Walker", "Walker enter Volume", "Volume exit Walker"}},
      {"the volume", false, {"Volume enter Walker", "Walker enter Volume", "Walker exit Volume"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.label);
    TestWorld world;
    Lines lines;
    SceneObject& volume = MakeBox(world.scene(), "Volume", {0, 0, 0}, glm::vec3(2), true);
    SceneObject& walker = world.scene().CreateObject("Walker");
    AddKinematicBox(walker);
    // Both journals write to the same list, so the comparison covers the order between the two
    // objects too.
    volume.AddComponent<TriggerJournal>().lines = &lines;
    walker.AddComponent<TriggerJournal>().lines = &lines;
    world.Step();
    world.scene().Destroy(tc.destroyWalker ? walker : volume);
    // The steps after the destruction give a late or repeated event time to appear before the
    // lists are compared.
    world.Step(3);
    EXPECT_EQ(lines, tc.expected);
    EXPECT_EQ(Physics::World().overlapCount(), 0);
  }
}

TEST(TriggerTest, AShapeOnAChildReportsToItsObjectAndToTheBodysObject) {
  Crossing c;
  // The body sits on the parent and the only shape on the child. The volume names the child, whose
  // shape it met, while child and parent each hear about the volume.
  c.walker.AddComponent<Body>().SetKinematic(true);
  SceneObject& capsule = c.world.scene().CreateObject("Capsule", &c.walker.transform());
  capsule.transform().SetLocalPosition({0, 0.5f, 0});
  capsule.AddComponent<CapsuleShape>().radius = 0.3f;
  auto& capsuleLog = capsule.AddComponent<TriggerLog>();
  c.walker.AddComponent<Walk>().step = MoveRight;
  // At 4 units per second this covers 10 units, from x = -4 to 6, well past the far side.
  c.world.Advance(2.5f);
  EXPECT_EQ(c.volumeLog.events, (Lines{"enter Capsule", "exit Capsule"}));
  EXPECT_EQ(capsuleLog.events, (Lines{"enter Volume", "exit Volume"}));
  EXPECT_EQ(c.walkerLog.events, (Lines{"enter Volume", "exit Volume"}));
}

TEST(TriggerTest, AShapeThatJoinsABodyLaterCountsFromThen) {
  // An item put into a carried box: its shape is static until it is parented
  // under something with a body.
  Crossing c;
  c.walker.transform().SetPosition({0, 0, 0});
  c.walker.AddComponent<BoxShape>().size = glm::vec3(0.5f);
  c.world.Step();
  EXPECT_TRUE(c.volumeLog.events.empty());
  SceneObject& carrier = c.world.scene().CreateObject("Carrier");
  // The carrier is outside the volume and has no shape, so it cannot cause an event itself.
  carrier.transform().SetPosition({0, 5, 0});
  carrier.AddComponent<Body>().SetKinematic(true);
  // The walker must keep its place in the world when it gets a parent. If it moved to the carrier
  // at y = 5, it would be outside the volume and no enter would come.
  c.walker.transform().SetParent(&carrier.transform());
  c.world.Step();
  EXPECT_EQ(c.volumeLog.events, (Lines{"enter Walker"}));
  // Nothing moves here either: the shape loses its body and is static again, and that alone ends
  // the pair.
  c.walker.transform().SetParent(nullptr);
  c.world.Step();
  EXPECT_EQ(c.volumeLog.events, (Lines{"enter Walker", "exit Walker"}));
}

// A hook that switches shapes off while events are going out: everybody
// still hears a pair's enter before its exit, and nothing is told twice.
class SwitchOffOnEnter : public Component {
 public:
  // Null means do nothing, so the component can be attached first and given its target afterwards.
  Shape* target = nullptr;
  void OnTriggerEnter(Shape&) override {
    if (target) target->SetEnabled(false);
  }
};

TEST(TriggerTest, HooksThatSwitchShapesOffKeepEnterAndExitInPairs) {
  struct Case {
    const char* label;
    bool onVolume;  // the hook sits on the volume (told first) or the walker
    bool targetIsWalker;
  } cases[] = {
      {"volume switches the walker off", true, true},
      {"volume switches itself off", true, false},
      {"walker switches the volume off", false, false},
      {"walker switches itself off", false, true},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.label);
    TestWorld world;
    Lines lines;
    SceneObject& volume = MakeBox(world.scene(), "Volume", {0, 0, 0}, glm::vec3(2), true);
    SceneObject& walker = world.scene().CreateObject("Walker");
    AddKinematicBox(walker);
    // A second volume the walker is also in, so one hook ends two pairs.
    SceneObject& other = MakeBox(world.scene(), "Other", {0, 0, 0}, glm::vec3(3), true);
    // The hook is attached before the journals, so its switch-off can happen before the journal on
    // the same object has heard the enter.
    auto& hook = (tc.onVolume ? volume : walker).AddComponent<SwitchOffOnEnter>();
    for (SceneObject* o : {&volume, &walker, &other}) o->AddComponent<TriggerJournal>().lines = &lines;
    hook.target = (tc.targetIsWalker ? walker : volume).GetComponent<BoxShape>();
    world.Step(2);
    for (const char* name : {"Volume", "Walker", "Other"}) {
      int enters = 0, exits = 0;
      for (const auto& l : lines) {
        // A search from the end limited to position 0 matches only at the start of the line, so
        // the name is compared with the listener and not with the other object named later in the
        // line.
        if (l.rfind(std::string(name) + " enter", 0) == 0) ++enters;
        if (l.rfind(std::string(name) + " exit", 0) == 0) {
          ++exits;
          EXPECT_GT(enters, 0) << name << ": exit before enter";
        }
      }
      // Fewer exits than enters is allowed, because a pair can still be open when the steps end.
      EXPECT_LE(exits, enters) << name;
    }
    // The switched-off pair ended; the walker may still be in Other.
    EXPECT_LE(Physics::World().overlapCount(), 1);
    // Whichever side the hook switches off, this pair ends in all four rows, so the volume must
    // hear this exit exactly once.
    std::string ended = "Volume exit Walker";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ended), 1) << ::testing::PrintToString(lines);
  }
}

// A scene switch tears everything down: nothing is told to the objects of the
// old scene, and a kept object that was inside a volume hears its exit.
TEST(TriggerTest, ASceneSwitchEndsEveryPairQuietly) {
  // Static so that the scene function below can use it without a capture. It must be set before
  // the scene is loaded, as the journals take their list from it then.
  static Lines* lines = nullptr;
  Runtime::RegisterScene("Physics Switch A", [](Scene& scene) {
    SceneObject& volume = MakeBox(scene, "Volume", {0, 0, 0}, glm::vec3(2), true);
    volume.AddComponent<TriggerJournal>().lines = lines;
    SceneObject& walker = scene.CreateObject("Walker");
    AddKinematicBox(walker);
    walker.AddComponent<TriggerJournal>().lines = lines;
    SceneObject& kept = scene.CreateObject("Kept");
    AddKinematicBox(kept);
    kept.AddComponent<TriggerJournal>().lines = lines;
    scene.KeepAcrossScenes(kept);
  });
  Runtime::RegisterScene("Physics Switch B", [](Scene&) {});
  // Declared before the world and so destroyed after it, which keeps the list valid for journals
  // that live until the world goes.
  Lines journal;
  lines = &journal;
  TestWorld world;
  world.LoadScene("Physics Switch A");
  world.Step();
  // The volume pairs with Walker and with Kept. Those two also overlap each other, but neither is
  // a trigger, so that is not counted.
  EXPECT_EQ(Physics::World().overlapCount(), 2);
  // Drops the enters, leaving only what the scene switch causes.
  journal.clear();
  world.LoadScene("Physics Switch B");
  world.Step(2);
  EXPECT_EQ(journal, (Lines{"Kept exit Volume"}));
  EXPECT_EQ(Physics::World().overlapCount(), 0);
  // Only Kept's box has come across; the second scene adds no shape.
  EXPECT_EQ(Physics::World().shapeCount(), 1);
  // The list is about to go out of scope, and the static pointer would otherwise outlive it.
  lines = nullptr;
}

}  // namespace
}  // namespace engine::testing
