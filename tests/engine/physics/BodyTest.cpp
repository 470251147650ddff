/*
 * Checks how bodies and their shapes behave in the simulation: falling and resting, changing
 * between kinematic and dynamic, pushing, collision filtering, impulses and the handling of bad
 * values. Each case builds a fresh TestWorld, sets up objects, lets time pass and reads the
 * transforms that physics has written back. Control also runs the other way, since a kinematic
 * body takes its pose from its transform. Shape and body fields are often changed while the world
 * is running, so a check usually needs at least one step after the change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::testing {
namespace {

TEST(BodyTest, ADroppedBodyFallsAndLandsOnTheFloor) {
  struct Case {
    const char* label;
    std::function<void(SceneObject&)> addShape;
    float restHeight;  // of the object's origin, floor top at 0
  } cases[] = {
      {"box", [](SceneObject& o) { o.AddComponent<BoxShape>().size = glm::vec3(0.6f, 0.4f, 0.6f); }, 0.2f},
      {"sphere", [](SceneObject& o) { o.AddComponent<SphereShape>().radius = 0.3f; }, 0.3f},
      {"upright capsule",
       [](SceneObject& o) {
         // The capsule is 2 high around a centre at 1, so its lowest point is the object's origin
         // and it rests at height 0.
         o.AddComponent<CapsuleShape>(glm::vec3(0, 1, 0), 0.3f, 2.0f);
         // Relies on the body having been added before the shape. Without frozen rotation an
         // upright capsule could tip over and end at another height.
         o.GetComponent<Body>()->freezeRotation = true;
       },
       0.0f},
      {"scaled box", [](SceneObject& o) {
         // Scale 2 makes the 0.5 box 1 high, so its centre rests at 0.5.
         o.transform().SetLocalScale(glm::vec3(2));
         o.AddComponent<BoxShape>().size = glm::vec3(0.5f);
       },
       0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TestWorld world;
    MakeFloor(world.scene());
    SceneObject& crate = world.scene().CreateObject("Crate");
    // Away from the origin, so that the x and z checks would notice a body that drifts or is reset
    // to zero.
    crate.transform().SetPosition({1, 3, -2});
    auto& body = crate.AddComponent<Body>();
    c.addShape(crate);
    world.Step();
    EXPECT_LT(crate.transform().position().y, 3.0f) << "falls from the first step";
    world.Advance(3.0f);
    EXPECT_NEAR(crate.transform().position().y, c.restHeight, 0.03f);
    EXPECT_NEAR(crate.transform().position().x, 1.0f, 0.01f);
    EXPECT_NEAR(crate.transform().position().z, -2.0f, 0.01f);
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
  }
}

// The delivery box's life: picked up (kinematic, attached to the hand and
// carried), then dropped (dynamic again, falls to the floor).
TEST(BodyTest, KinematicBodiesFollowTheirTransformAndFallOnceDynamic) {
  TestWorld world;
  MakeFloor(world.scene());
  SceneObject& hand = world.scene().CreateObject("Hand");
  hand.transform().SetPosition({0, 1.5f, 0});
  SceneObject& box = MakeBox(world.scene(), "Box", {3, 0.25f, 0}, glm::vec3(0.5f));
  auto& body = box.AddComponent<Body>();
  world.Advance(0.5f);
  EXPECT_NEAR(box.transform().position().y, 0.25f, 0.02f);

  body.SetKinematic(true);
  // The box now takes its place from the hand, 0.5 along the hand's negative z axis.
  box.transform().SetParent(&hand.transform());
  box.transform().SetLocalPosition({0, 0, -0.5f});
  world.Advance(1.0f);
  EXPECT_NEAR(box.transform().position().y, 1.5f, 1e-4f) << "a kinematic body does not fall";
  hand.transform().SetPosition({-2, 1.5f, 4});
  world.Step();
  // With the hand at z = 4 the box belongs at 3.5, after a single step and without lagging behind.
  EXPECT_NEAR(glm::distance(box.transform().position(), glm::vec3(-2, 1.5f, 3.5f)), 0.0f, 1e-4f);
  RaycastHit hit;
  // The transform alone would be right through parenting; the ray shows that the collision shape
  // has moved along as well.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(-2, 1.5f, 0), glm::vec3(0, 0, 1), 10, Layers::kEverything, hit));
  EXPECT_EQ(hit.object, &box);

  // Detached first, so that the body falls on its own and is no longer placed by the hand.
  box.transform().SetParent(nullptr);
  body.SetKinematic(false);
  world.Advance(2.0f);
  EXPECT_NEAR(box.transform().position().y, 0.25f, 0.03f);
  EXPECT_NEAR(box.transform().position().x, -2.0f, 0.05f);

  // Made kinematic in mid-fall, it stops where it is.
  box.transform().SetPosition({0, 4, 0});
  world.Advance(0.2f);
  body.SetKinematic(true);
  // Taken after the switch and compared exactly later on, so even a slight drift would show. The
  // velocity from the fall is expected to be gone too.
  float y = box.transform().position().y;
  EXPECT_LT(y, 4.0f);
  world.Advance(1.0f);
  EXPECT_FLOAT_EQ(box.transform().position().y, y);
  EXPECT_EQ(body.velocity(), glm::vec3(0));
}

TEST(BodyTest, AKinematicBodyMovedByItsTransformPushesDynamicBodies) {
  TestWorld world;
  MakeFloor(world.scene());
  SceneObject& crate = MakeBox(world.scene(), "Crate", {0, 0.5f, 0});
  crate.AddComponent<Body>();
  SceneObject& pusher = MakeBox(world.scene(), "Pusher", {-2, 0.5f, 0});
  pusher.AddComponent<Body>().SetKinematic(true);
  world.Advance(0.2f);
  for (int i = 0; i < 60; ++i) {
    // Moves at 2 units per second. The 60 frames add up to the 2 units from x = -2 to 0, and the
    // pusher has to arrive there whatever the crate does.
    pusher.transform().Translate({2.0f * TestWorld::kFrameTime, 0, 0});
    world.Step();
  }
  EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-3f) << "never pushed back";
  EXPECT_GT(crate.transform().position().x, 0.9f);
}

TEST(BodyTest, ShapesSwitchedOffOrToTriggersLetBodiesThrough) {
  struct Case {
    const char* label;
    std::function<void(SceneObject& floor)> change;
    bool landsOnFloor;
  } cases[] = {
      {"solid floor", [](SceneObject&) {}, true},
      {"floor switched off", [](SceneObject& f) { f.GetComponent<BoxShape>()->SetEnabled(false); }, false},
      {"floor made a trigger", [](SceneObject& f) { f.GetComponent<BoxShape>()->isTrigger = true; }, false},
      {"floor on a layer that does not collide",
       [](SceneObject& f) {
         // The layer gets its name before SetLayersCollide looks it up; an unknown name, as in the
         // next case, leaves the collision rules unchanged.
         Layers::Define(4, "Scenery");
         f.SetLayer(4);
         Physics::World().SetLayersCollide("Default", "Scenery", false);
       },
       false},
      {"an undefined layer name changes nothing",
       [](SceneObject& f) {
         f.SetLayer(4);
         Physics::World().SetLayersCollide("Default", "Nowhere", false);
       },
       true},
      {"floor switched off and on again",
       [](SceneObject& f) {
         f.GetComponent<BoxShape>()->SetEnabled(false);
         f.GetComponent<BoxShape>()->SetEnabled(true);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TestWorld world;
    SceneObject& floor = MakeFloor(world.scene());
    SceneObject& ball = world.scene().CreateObject("Ball");
    ball.transform().SetPosition({0, 2, 0});
    ball.AddComponent<SphereShape>().radius = 0.5f;
    ball.AddComponent<Body>();
    // Changed after the ball and the floor exist, so the switches have to reach shapes that are
    // already set up.
    c.change(floor);
    world.Advance(1.5f);
    // A ball that lands rests on its radius of 0.5; one that meets nothing has dropped well below
    // the floor after 1.5 s.
    if (c.landsOnFloor)
      EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
    else
      EXPECT_LT(ball.transform().position().y, -1.0f);
  }
}

TEST(BodyTest, SettingsAndImpulses) {
  TestWorld world;
  SceneObject& floating = MakeBox(world.scene(), "Floating", {0, 5, 0});
  auto& body = floating.AddComponent<Body>();
  body.useGravity = false;
  world.Advance(1.0f);
  EXPECT_NEAR(floating.transform().position().y, 5.0f, 1e-4f);

  body.AddImpulse({2, 0, 0});  // mass 1: 2 units per second
  world.Advance(1.0f);
  // One second at 2 units per second, with neither gravity nor contact to slow it.
  EXPECT_NEAR(floating.transform().position().x, 2.0f, 0.05f);
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-3f);

  // Switched off and on again, it keeps its velocity.
  body.SetEnabled(false);
  body.SetEnabled(true);
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-3f);

  // Gravity goes to zero before the body listens to it again, so the height has to stay at 5
  // through the world setting alone.
  Physics::World().SetGravity({0, 0, 0});
  body.useGravity = true;
  world.Advance(0.5f);
  EXPECT_NEAR(floating.transform().position().y, 5.0f, 1e-3f);
}

TEST(BodyTest, BadValuesAreLoggedAndReplaced) {
  TestWorld world;
  MakeFloor(world.scene());
  SceneObject& crate = MakeBox(world.scene(), "Crate", {0, 2, 0});
  auto& body = crate.AddComponent<Body>();
  // Mass is a plain field, so nothing notices the bad value until the next step reads it; hence
  // the step before the log is checked.
  body.mass = 0;
  world.Step();
  EXPECT_TRUE(world.log().Contains("Body 'Crate' has mass 0; using 1"));
  body.mass = NAN;
  world.Step();
  EXPECT_TRUE(world.log().ContainsSubstring("has mass nan; using 1"));
  world.Advance(2.0f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f) << "still simulated";

  // A position that is not a number is refused; the object stays where it was.
  crate.transform().SetPosition(glm::vec3(NAN));
  world.Step();
  EXPECT_TRUE(world.log().Contains("'Crate' has an invalid position; physics keeps its last pose"));
  // A valid position is accepted again after the refused one, and the crate falls and rests as
  // before. The ray confirms that queries still work after the bad input.
  crate.transform().SetPosition({0, 3, 0});
  world.Advance(2.0f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), 10, Layers::kEverything, hit));
}

TEST(BodyTest, ASecondBodyOnOneObjectIsIgnored) {
  TestWorld world;
  SceneObject& crate = MakeBox(world.scene(), "Crate", {0, 2, 0});
  crate.AddComponent<Body>();
  crate.AddComponent<Body>();
  // The extra component can still be added, but it creates no second body in the physics world.
  EXPECT_TRUE(world.log().Contains("'Crate' already has a body; the second one is ignored"));
  EXPECT_EQ(Physics::World().bodyCount(), 1);
}

}  // namespace
}  // namespace engine::testing
