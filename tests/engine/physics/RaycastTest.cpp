/*
 * Checks ray queries against shapes in a physics world: reach, layer masks, triggers, shapes
 * switched off or moved, bodies made of several shapes, and rays and presses that start from a
 * camera. The fixture gives each test a fresh world, and the test places named objects along a
 * ray, mostly down -Z from the origin, then compares the object, name or distance that comes back.
 * The query functions take no world argument, so they act on the current one. Pointer tests count
 * calls on a component instead of reading a hit.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::testing {
namespace {

// Defines the two layer names before each test body, because the tests find layers by name and a
// name without a layer adds nothing to a mask. The world is a member, so it already exists when
// SetUp runs.
class RaycastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Layers::Define(8, "Interactable");
    Layers::Define(9, "Examine");
  }
  TestWorld world;
  Scene& scene() { return world.scene(); }
};

struct DistanceCase {
  const char* label;
  Shape::Kind kind;
  glm::vec3 scale;
  float maxDistance;
  bool hit;
  float distance;  // to the near surface, when hit
};

// Each target sits with its centre 4.5 units down -Z, its near surface at 4.
TEST_F(RaycastTest, HitsWithinMaxDistanceOnly) {
  // The near surface is at 4 in each row, so only maxDistance decides the result: 5 reaches it, 3
  // does not, and 3.95 stops 0.05 in front of it.
  const DistanceCase cases[] = {
      {"box, long ray", Shape::Kind::Box, glm::vec3(1), 5.0f, true, 4.0f},
      {"box, short ray", Shape::Kind::Box, glm::vec3(1), 3.0f, false, 0},
      {"box, just short", Shape::Kind::Box, glm::vec3(1), 3.95f, false, 0},
      {"sphere, long ray", Shape::Kind::Sphere, glm::vec3(1), 5.0f, true, 4.0f},
      {"sphere, short ray", Shape::Kind::Sphere, glm::vec3(1), 3.0f, false, 0},
      {"capsule, long ray", Shape::Kind::Capsule, glm::vec3(1), 5.0f, true, 4.0f},
      // Scale 3 on a unit box centred at 5.5 puts the near face at 4.
      {"scaled box", Shape::Kind::Box, glm::vec3(3), 5.0f, true, 4.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new world per row leaves the row's target as the only object a ray can meet. The fixture's
    // own world is alive too, but this test puts nothing in it.
    TestWorld local;
    SceneObject& target = local.scene().CreateObject("Target");
    // Half the Z scale is the depth from the centre to the near surface of a shape one unit deep.
    // Scale 1 gives 0.5 and a centre at -4.5; scale 3 gives 1.5 and a centre at -5.5.
    float halfDepth = 0.5f * c.scale.z;
    target.transform().SetPosition({0, 0, -(4.0f + halfDepth)});
    target.transform().SetLocalScale(c.scale);
    switch (c.kind) {
      case Shape::Kind::Box: target.AddComponent<BoxShape>(); break;
      case Shape::Kind::Sphere: target.AddComponent<SphereShape>(); break;
      case Shape::Kind::Capsule: target.AddComponent<CapsuleShape>(); break;
    }
    RaycastHit hit;
    bool got = Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -1), c.maxDistance, Layers::kEverything, hit);
    // The hit is read only after a successful cast. A mismatch here ends the whole test, so later
    // rows do not run.
    ASSERT_EQ(got, c.hit);
    if (got) {
      EXPECT_EQ(hit.object, &target);
      EXPECT_NEAR(hit.distance, c.distance, 0.01f);
      // The ray runs from the origin down -Z, so the point's z is the negated distance, and the
      // surface normal points back at the ray along +Z.
      EXPECT_NEAR(hit.point.z, -c.distance, 0.01f);
      EXPECT_NEAR(hit.normal.z, 1.0f, 0.01f);
    }
  }
}

TEST_F(RaycastTest, LayerMaskSelectsTargets) {
  // Near is left on the layer it was created with, so the "default only" row also checks that this
  // layer is Default.
  SceneObject& near = MakeBox(scene(), "Near", {0, 0, -2});
  SceneObject& far = MakeBox(scene(), "Far", {0, 0, -4});
  far.SetLayer(Layers::NameToLayer("Interactable"));
  // The last two rows separate a mask whose layer holds no object from a mask with no layer in it;
  // neither may turn into "hit everything".
  struct Case {
    const char* label;
    uint32_t mask;
    const char* expected;  // null: no hit
  } cases[] = {
      {"everything", Layers::kEverything, "Near"},
      {"interactable only", Layers::GetMask({"Interactable"}), "Far"},
      {"default only", Layers::GetMask({"Default"}), "Near"},
      {"an unused layer", Layers::GetMask({"Examine"}), nullptr},
      {"an undefined name adds nothing", Layers::GetMask({"NoSuchLayer"}), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RaycastHit hit;
    bool got = Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -1), 10, c.mask, hit);
    ASSERT_EQ(got, c.expected != nullptr);
    if (got) {
      // A successful cast here means expected is not null, because the assertion above has
      // compared the two.
      EXPECT_EQ(hit.object->name, c.expected);
    }
  }
  (void)near;
}

TEST_F(RaycastTest, SwitchedOffShapesAndInactiveObjectsAreNotHit) {
  SceneObject& near = MakeBox(scene(), "Near", {0, 0, -2});
  MakeBox(scene(), "Far", {0, 0, -4});
  RaycastHit hit;
  // Returns the name of the first object hit, or an empty string on a miss, so that hit.object is
  // never followed after a failed cast.
  auto first = [&] {
    return Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -1), 10, Layers::kEverything, hit) ? hit.object->name
                                                                                             : std::string();
  };
  EXPECT_EQ(first(), "Near");
  // There is no world step between these changes and the casts, so each change must show in the
  // very next query.
  near.GetComponent<BoxShape>()->SetEnabled(false);
  EXPECT_EQ(first(), "Far");
  // The shape goes back on before the object is made inactive, so the last check depends on the
  // object's state alone.
  near.GetComponent<BoxShape>()->SetEnabled(true);
  EXPECT_EQ(first(), "Near");
  near.SetActive(false);
  EXPECT_EQ(first(), "Far");
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenAskedFor) {
  // The final argument makes this box a trigger. It stands in front of the wall, so a cast that
  // counted triggers by default would report it first.
  MakeBox(scene(), "Volume", {0, 0, -2}, glm::vec3(1), true);
  MakeBox(scene(), "Wall", {0, 0, -4});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -1), 10, Layers::kEverything, hit));
  EXPECT_EQ(hit.object->name, "Wall");
  ASSERT_TRUE(
      Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -1), 10, Layers::kEverything, hit, TriggerHits::Include));
  EXPECT_EQ(hit.object->name, "Volume");
}

TEST_F(RaycastTest, RaycastAllReturnsEveryHitNearestFirst) {
  // Created out of order on purpose: results in creation order would read C, A, B and fail the
  // checks below.
  MakeBox(scene(), "C", {0, 0, -6});
  MakeBox(scene(), "A", {0, 0, -2});
  MakeBox(scene(), "B", {0, 0, -4});
  // Its near face is at 19.5, past the reach of 10, so three hits remain.
  MakeBox(scene(), "Beyond", {0, 0, -20});
  auto hits = Physics::RaycastAll(glm::vec3(0), glm::vec3(0, 0, -1), 10, Layers::kEverything);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].object->name, "A");
  EXPECT_EQ(hits[1].object->name, "B");
  EXPECT_EQ(hits[2].object->name, "C");
  // B's centre is 4 away and its half depth is 0.5, which gives 3.5.
  EXPECT_NEAR(hits[1].distance, 3.5f, 0.01f);
}

TEST_F(RaycastTest, FollowsObjectsMovedSinceTheLastStep) {
  SceneObject& box = MakeBox(scene(), "Box", {0, 0, -4});
  // The step lets the physics world take in the box at its first place. The move after it is
  // followed by no step, so both casts depend on the query picking up the new transform itself.
  world.Step();
  box.transform().SetPosition({10, 0, -4});
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -1), 10, Layers::kEverything, hit));
  EXPECT_TRUE(Physics::Raycast(glm::vec3(10, 0, 0), glm::vec3(0, 0, -1), 10, Layers::kEverything, hit));
  // A child follows its parent; a shape's fields are read again too.
  SceneObject& parent = scene().CreateObject("Parent");
  SceneObject& child = MakeBox(scene(), "Child", {0, 0, 0});
  child.transform().SetParent(&parent.transform(), false);
  // Only the parent is moved. The child sits at the parent's origin, so its near face ends up 4 -
  // 0.5 = 3.5 in front of a ray starting at x = -10.
  parent.transform().SetPosition({-10, 0, -4});
  ASSERT_TRUE(Physics::Raycast(glm::vec3(-10, 0, 0), glm::vec3(0, 0, -1), 10, Layers::kEverything, hit));
  EXPECT_EQ(hit.object, &child);
  EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
  child.GetComponent<BoxShape>()->size = glm::vec3(3);
  // The move is by zero, so the new distance comes from the size alone: half of 3 is 1.5, and 4 -
  // 1.5 = 2.5.
  parent.transform().Translate({0, 0, 0.0f});
  ASSERT_TRUE(Physics::Raycast(glm::vec3(-10, 0, 0), glm::vec3(0, 0, -1), 10, Layers::kEverything, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 0.01f);
}

TEST_F(RaycastTest, HitReportsTheShapeOfABodyThatWasStruck) {
  // Two solid shapes make one rigid body; the hit names the child that was struck.
  SceneObject& crate = scene().CreateObject("Crate");
  crate.transform().SetPosition({0, 0, -5});
  crate.AddComponent<Body>().SetKinematic(true);
  auto& low = crate.AddComponent<BoxShape>();
  SceneObject& lid = scene().CreateObject("Lid", &crate.transform());
  // The lid has no body of its own and hangs under the crate's. Its centre is at (0, 2, -5) in the
  // world, so a ray at height 2 passes over the crate's box and meets the sphere at 5 - 0.5 = 4.5.
  lid.transform().SetLocalPosition({0, 2, 0});
  lid.AddComponent<SphereShape>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 2, 0), glm::vec3(0, 0, -1), 10, Layers::kEverything, hit));
  EXPECT_EQ(hit.object, &lid);
  EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 0), glm::vec3(0, 0, -1), 10, Layers::kEverything, hit));
  // Compares the shape and not just the object, since one body carries both shapes.
  EXPECT_EQ(hit.shape, &low);
}

TEST_F(RaycastTest, StraightAheadFromATransform) {
  // Both boxes are centred at the eye's height and 3 units away, so their near faces are at 2.5
  // and only the direction of the ray picks between them.
  MakeBox(scene(), "Ahead", {0, 1.5f, -3});
  MakeBox(scene(), "Right", {3, 1.5f, 0});
  SceneObject& eye = scene().CreateObject("Eye");
  eye.transform().SetPosition({0, 1.5f, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Physics::StraightAhead(eye.transform()), 5, Layers::kEverything, hit));
  EXPECT_EQ(hit.object->name, "Ahead");
  // A yaw of -90 degrees swings the forward direction from -Z to +X, where the second box stands.
  eye.transform().SetEulerAngles({0, -90, 0});  // turn right
  ASSERT_TRUE(Physics::Raycast(Physics::StraightAhead(eye.transform()), 5, Layers::kEverything, hit));
  EXPECT_EQ(hit.object->name, "Right");
}

TEST_F(RaycastTest, UnusableRaysAreRefusedWithAWarning) {
  MakeBox(scene(), "Box", {0, 0, -2});
  RaycastHit hit;
  // A marker value: refused rays must leave the caller's hit as it was, which is checked after the
  // three calls.
  hit.distance = 42;
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0), 10, Layers::kEverything, hit));
  EXPECT_FALSE(Physics::Raycast(glm::vec3(NAN), glm::vec3(0, 0, -1), 10, Layers::kEverything, hit));
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -1), 0, Layers::kEverything, hit));
  EXPECT_EQ(hit.distance, 42);
  // Three calls fail but the message is expected twice: the zero direction and the NaN origin fit
  // its words, a reach of 0 does not.
  EXPECT_EQ(world.log().Count("Ray ignored: its origin or direction is not usable"), 2);
  // A direction that is not unit length still measures distance in world units.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -7), 10, Layers::kEverything, hit));
  // The near face is at 2 - 0.5 = 1.5. Without normalising, a direction of length 7 would give
  // about 0.21.
  EXPECT_NEAR(hit.distance, 1.5f, 0.01f);
}

// Counts the presses delivered to its object, so a test can tell a missing call from a repeated
// one.
class PressRecorder : public Component {
 public:
  int presses = 0;
  void OnPointerDown() override { ++presses; }
};

TEST_F(RaycastTest, PointerDownReachesTheFirstSolidShapeOnAnyLayer) {
  // Along the ray stand a trigger, the button and a box behind it. The press must pass the
  // trigger, stop at the button and go no further.
  SceneObject& volume = MakeBox(scene(), "Volume", {0, 0, -1}, glm::vec3(1), true);
  SceneObject& button = MakeBox(scene(), "Button", {0, 0, -3});
  SceneObject& behind = MakeBox(scene(), "Behind", {0, 0, -5});
  button.SetLayer(Layers::NameToLayer("Examine"));
  auto& onVolume = volume.AddComponent<PressRecorder>();
  auto& onButton = button.AddComponent<PressRecorder>();
  auto& onBehind = behind.AddComponent<PressRecorder>();
  auto& offButton = button.AddComponent<PressRecorder>();
  // A second recorder on the same object, switched off, shows that delivery goes by component and
  // not by object.
  offButton.SetEnabled(false);
  auto& world_ = Physics::World();
  EXPECT_TRUE(world_.DeliverPointerDown(Ray{glm::vec3(0), glm::vec3(0, 0, -1)}));
  EXPECT_EQ(onVolume.presses, 0);
  EXPECT_EQ(onButton.presses, 1);
  EXPECT_EQ(offButton.presses, 0);
  EXPECT_EQ(onBehind.presses, 0);
  // Nothing stands on the +Z side, and the result says that no object took the press.
  EXPECT_FALSE(world_.DeliverPointerDown(Ray{glm::vec3(0), glm::vec3(0, 0, 1)}));
}

// The look-at ray (centre of the view) and the tap ray (through a screen point).
TEST_F(RaycastTest, RaysFromACameraStraightAheadAndThroughAScreenPoint) {
  SceneObject& eye = scene().CreateObject("Main Camera");
  eye.transform().SetPosition({0, 1.6f, 0});
  Camera& camera = eye.AddComponent<Camera>();
  SceneObject& ahead = MakeBox(scene(), "Ahead", {0, 1.6f, -4.5f});
  SceneObject& aside = MakeBox(scene(), "Aside", {3, 0.5f, -6});
  ahead.SetLayer(Layers::NameToLayer("Interactable"));
  aside.SetLayer(Layers::NameToLayer("Interactable"));

  RaycastHit hit;
  // This overload takes a layer name instead of a mask. Ahead's near face is 4.0 away, so a reach
  // of 5 finds it and a reach of 3 does not.
  ASSERT_TRUE(Physics::Raycast(Physics::StraightAhead(camera), 5, "Interactable", hit));
  EXPECT_EQ(hit.object, &ahead);
  EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
  EXPECT_FALSE(Physics::Raycast(Physics::StraightAhead(camera), 3, "Interactable", hit));
  EXPECT_FALSE(Physics::Raycast(Physics::StraightAhead(camera), 5, "Default", hit));

  glm::vec2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
  ASSERT_TRUE(Physics::Raycast(Physics::ThroughScreenPoint(camera, centre), 5, "Interactable", hit));
  EXPECT_EQ(hit.object, &ahead);
  // A round trip: the box's centre is projected to the screen, the depth is dropped, and the ray
  // through that point must lead back to the box. The centre is about 6.8 units away, hence the
  // reach of 10.
  glm::vec3 onScreen = camera.WorldToScreenPoint(aside.transform().position());
  ASSERT_TRUE(Physics::Raycast(Physics::ThroughScreenPoint(camera, glm::vec2(onScreen)), 10, "Interactable", hit));
  EXPECT_EQ(hit.object, &aside);

  // The camera turns: straight ahead follows it.
  eye.transform().LookAt(aside.transform().position());
  ASSERT_TRUE(Physics::Raycast(Physics::StraightAhead(camera), 10, "Interactable", hit));
  EXPECT_EQ(hit.object, &aside);

  // An unknown name must make the cast fail and leave a log line, not fall back to another mask.
  EXPECT_FALSE(Physics::Raycast(Physics::StraightAhead(camera), 10, "No Such Layer", hit));
  EXPECT_TRUE(world.log().Contains("Ray against layer 'No Such Layer' ignored: no such layer"));
}

TEST_F(RaycastTest, PointerDownThroughACameraSkipsLayersItDoesNotDraw) {
  SceneObject& eye = scene().CreateObject("Main Camera");
  Camera& camera = eye.AddComponent<Camera>();
  camera.SetLayerVisible(Layers::NameToLayer("Examine"), false);
  // Held stands in front of the tag on the camera's axis, with near faces at 0.75 and 3.5, so a
  // press that ignored the camera's visible layers would land on it.
  SceneObject& held = MakeBox(scene(), "Held", {0, 0, -1}, glm::vec3(0.5f));
  held.SetLayer(Layers::NameToLayer("Examine"));
  SceneObject& tag = MakeBox(scene(), "Price Tag", {0, 0, -4});
  auto& onHeld = held.AddComponent<PressRecorder>();
  auto& onTag = tag.AddComponent<PressRecorder>();
  glm::vec2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
  EXPECT_TRUE(Physics::DeliverPointerDown(camera, centre));
  EXPECT_EQ(onHeld.presses, 0);
  EXPECT_EQ(onTag.presses, 1);
  // Beyond the far clip, or at empty sky: nothing.
  camera.farClip = 2;
  // The far clip of 2 ends the ray before the tag's near face at 3.5.
  EXPECT_FALSE(Physics::DeliverPointerDown(camera, centre));
  camera.farClip = 100;
  // The far clip is long enough again, so this miss comes from the direction through the screen's
  // corner.
  EXPECT_FALSE(Physics::DeliverPointerDown(camera, {0, 0}));
  EXPECT_EQ(onTag.presses, 1);
}

// The eye sits inside the player's own capsule: rays from it must not stop there.
TEST_F(RaycastTest, ARayStartingInsideAShapeDoesNotHitIt) {
  SceneObject& player = scene().CreateObject("Player");
  // This capsule spans heights 0 to 1.8, the crate 0.2 to 2.2 and the ball 0.6 to 2.6, so the
  // ray's start at 1.6 is inside all three.
  player.AddComponent<CharacterMover>(glm::vec3(0, 0.9f, 0), 0.3f, 1.8f);
  MakeBox(scene(), "Crate", {0, 1.2f, 0}, glm::vec3(2));
  SceneObject& ball = scene().CreateObject("Ball");
  ball.transform().SetPosition({0, 1.6f, 0});
  ball.AddComponent<SphereShape>().radius = 1;
  MakeBox(scene(), "Shelf", {0, 1.6f, -4});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 1.6f, 0), glm::vec3(0, 0, -1), 10, Layers::kEverything, hit));
  EXPECT_EQ(hit.object->name, "Shelf");
  // The list must leave out the enclosing shapes as well, which leaves just the shelf.
  EXPECT_EQ(Physics::RaycastAll(glm::vec3(0, 1.6f, 0), glm::vec3(0, 0, -1), 10, Layers::kEverything).size(), 1u);
}

}  // namespace
}  // namespace engine::testing
