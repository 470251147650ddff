/*
 * Drives a first-person controller with scripted input in a small physics scene and checks where
 * the body and camera end up. Build has to come first in each test, since it makes the floor, the
 * optional wall, the player and its camera and sets the pointers that the helpers and checks read.
 * A typical test then settles the body, notes its position, queues axes or keys on the script,
 * runs frames and compares. Queued input acts only as frames run, so the frame counts and
 * durations are part of what is tested.
 */
#include "engine/input/FirstPersonController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// The position is the box's centre and the size its full extent: the floor at y = -0.5 with height
// 1 has its top at y = 0.
SceneObject& MakeBox(Scene& scene, const char* name, glm::vec3 position, glm::vec3 size) {
  SceneObject& o = scene.CreateObject(name);
  o.transform().SetPosition(position);
  o.AddComponent<BoxShape>().size = size;
  return o;
}

// A floor, a player at the origin facing -Z, and (when asked) a wall ahead
// whose near face is at z = -3.
struct Player : ::testing::Test {
  TestWorld world;
  // These stay null until Build has run; the scene creates the objects they point to.
  SceneObject* body = nullptr;
  SceneObject* eyes = nullptr;
  FirstPersonController* fp = nullptr;

  // The default start is 2 cm above the floor, which is the small drop that Settle takes out.
  // Without the mover the player has no capsule.
  void Build(bool withWall, bool withMover = true, glm::vec3 start = {0, 0.02f, 0}) {
    Scene& s = world.scene();
    // The scope lasts to the end of Build, so the mover's size and the child camera are in place
    // before it closes.
    Scene::BuildScope scope(s);
    MakeBox(s, "Floor", {0, -0.5f, 0}, {60, 1, 60});
    if (withWall) MakeBox(s, "Wall", {0, 1.5f, -3.25f}, {10, 3, 0.5f});
    body = &s.CreateObject("Player");
    body->transform().SetPosition(start);
    if (withMover) {
      auto& mover = body->AddComponent<CharacterMover>();
      mover.radius = 0.4f;
      mover.height = 1.8f;
      // Half the height as the centre puts the capsule's foot at the body's origin, so a y of 0
      // means standing on the floor.
      mover.center = {0, 0.9f, 0};
    }
    fp = &body->AddComponent<FirstPersonController>();
    eyes = &s.CreateObject("Main Camera", &body->transform());
    eyes->tag = "MainCamera";
    eyes->transform().SetLocalPosition({0, 1.6f, 0});
    eyes->AddComponent<Camera>();
  }
  ScriptedInput& script() { return *Input::Current().scripted(); }
  glm::vec3 pos() const { return body->transform().position(); }
  // Settles onto the floor first, so that only walking moves the body after.
  void Settle() { world.Step(10); }
};

TEST_F(Player, WalksItsSpeedInOneSecond) {
  Build(false);
  for (float speed : {1.5f, 3.0f, 4.5f}) {
    Settle();
    // The player is not rebuilt between speeds, so each round measures from where the last one
    // ended.
    glm::vec3 from = pos();
    fp->walkSpeed = speed;
    script().SetAxis("Vertical", 1.0f, 1.0f);
    world.Advance(1.0f);
    // Forward is -Z, so the distance walked is the drop in z. The tolerance grows with the speed:
    // 0.15 at 3.0.
    EXPECT_NEAR(from.z - pos().z, speed, 0.05f * speed) << speed;
    EXPECT_NEAR(pos().x, from.x, 1e-3f) << speed;
    EXPECT_NEAR(pos().y, from.y, 0.02f) << speed;
    EXPECT_TRUE(fp->isGrounded());
    world.Step(3);  // the axis has ended: it stops
    EXPECT_NEAR(glm::length(fp->velocity()), 0.0f, 1e-3f);
  }
}

TEST_F(Player, WalksAlongItsOwnFacingAndSprints) {
  Build(false);
  Settle();
  // Positive yaw turns left, so facing right takes a negative angle.
  fp->SetLook(-90.0f, 0.0f);  // facing +X
  glm::vec3 from = pos();
  script().SetAxis("Vertical", 1.0f, 1.0f);
  script().SetAxis("Horizontal", 1.0f, 1.0f);  // diagonal is no faster
  script().PressKey(Key::LeftShift, 1.0f);
  world.Advance(1.0f);
  glm::vec3 moved = pos() - from;
  EXPECT_GT(moved.x, 0.0f);
  EXPECT_GT(moved.z, 0.0f);  // right of +X is +Z
  // Two full axes added as they are would give about 1.41 times the speed; the length has to match
  // the sprint speed alone.
  EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), fp->sprintSpeed, 0.05f * fp->sprintSpeed);
}

TEST_F(Player, CarryingABoxInTheHandDoesNotHoldItBack) {
  Build(false);
  {
    Scene::BuildScope scope(world.scene());
    SceneObject& hand = world.scene().CreateObject("Hand", &eyes->transform());
    hand.transform().SetLocalPosition({0, -0.3f, -0.6f});
    SceneObject& box = world.scene().CreateObject("Box", &hand.transform());
    // The box reaches from 0.35 to 0.85 ahead of the body's axis and so overlaps the 0.4 capsule.
    // The walk keeps its speed only if the mover ignores shapes carried by its own body.
    box.AddComponent<BoxShape>().size = glm::vec3(0.5f);
  }
  Settle();
  glm::vec3 from = pos();
  script().SetAxis("Vertical", 1.0f, 1.0f);
  world.Advance(1.0f);
  EXPECT_NEAR(from.z - pos().z, fp->walkSpeed, 0.05f * fp->walkSpeed);
}

TEST_F(Player, StopsAtAWallAndSlidesAlongIt) {
  Build(true);
  Settle();
  script().SetAxis("Vertical", 1.0f, 3.0f);
  world.Advance(3.0f);
  EXPECT_NEAR(pos().z, -3.0f + 0.4f, 0.06f);  // the capsule's radius from the wall
  EXPECT_NEAR(pos().y, 0.0f, 0.05f);         // pressing into it does not climb it

  // At an angle it slides along the wall instead of sticking.
  fp->SetLook(-45.0f, 0.0f);
  float x = pos().x;
  script().SetAxis("Vertical", 1.0f, 1.0f);
  world.Advance(1.0f);
  // Facing 45 degrees to the right, about 0.71 of the walk points along +X, and that part must
  // survive while the wall takes the rest.
  EXPECT_GT(pos().x - x, 1.5f);
  EXPECT_GT(pos().z, -3.0f + 0.3f);
}

TEST_F(Player, LookTurnsTheBodyAndTiltsTheCameraWithinTheLimits) {
  Build(false);
  fp->lookSensitivity = 2.0f;
  world.Step();
  struct Case {
    float mouseY;
    bool invert;
    float expectPitch;
  };
  // The rows depend on their order, as pitch carries over from one to the next. With sensitivity 2
  // it goes 0 + 20 = 20, then 220 cut to 80, then -320 cut to -80, then -80 + 20 = -60.
  const Case cases[] = {
      {10, false, 20},    // up is up
      {100, false, 80},   // clamped at the top
      {-200, false, -80}, // and at the bottom
      {-10, true, -60},   // inverted: mouse down looks up
  };
  for (const Case& c : cases) {
    fp->invertLook = c.invert;
    script().SetAxis("Mouse Y", c.mouseY);
    world.Step();
    EXPECT_FLOAT_EQ(fp->pitch(), c.expectPitch) << c.mouseY;
    // The angle is worked out from the camera's real forward vector, so a pitch that is stored but
    // not applied would be caught.
    float elevation = glm::degrees(std::asin(eyes->transform().forward().y));
    EXPECT_NEAR(elevation, c.expectPitch, 1e-2f) << c.mouseY;
  }
  fp->SetLook(0.0f, 0.0f);
  script().SetAxis("Mouse X", 15.0f);  // right
  world.Step();
  // 15 times the sensitivity of 2 is 30 degrees, negative because right is negative yaw.
  EXPECT_NEAR(fp->yaw(), -30.0f, 1e-3f);
  EXPECT_NEAR(body->transform().forward().x, std::sin(glm::radians(30.0f)), 1e-4f);
  EXPECT_NEAR(eyes->transform().forward().x, std::sin(glm::radians(30.0f)), 1e-4f) << "the camera turns with the body";
}

TEST_F(Player, HiddenJoystickStopsWalkingButNotLooking) {
  Build(false);
  Settle();
  TouchControls& controls = TouchControls::Current();
  controls.SetJoystickVisible(false);
  glm::vec3 from = pos();
  script().SetAxis("Vertical", 1.0f, 0.5f);
  // The key is pressed along with the axis so that both ways of walking are shown to be blocked.
  script().PressKey(Key::W, 0.5f);
  script().SetAxis("Mouse X", 5.0f);
  world.Advance(0.5f);
  EXPECT_NEAR(glm::distance(pos(), from), 0.0f, 1e-3f);
  // The mouse axis has no duration and lasts one frame, so the turn happens once although the test
  // runs for half a second.
  EXPECT_NEAR(fp->yaw(), -10.0f, 1e-3f);

  controls.SetJoystickVisible(true);
  script().SetAxis("Vertical", 1.0f, 0.5f);
  world.Advance(0.5f);
  EXPECT_GT(glm::distance(pos(), from), 1.0f);
}

TEST_F(Player, PausedGameNeitherWalksNorTurns) {
  Build(false);
  Settle();
  glm::vec3 from = pos();
  Time::SetTimeScale(0);
  script().SetAxis("Vertical", 1.0f, 0.5f);
  // Mouse movement is held through the whole pause, so any turn that ignored the time scale would
  // add up and show.
  script().SetAxis("Mouse X", 5.0f, 0.5f);
  world.Advance(0.5f);
  Time::SetTimeScale(1);
  EXPECT_NEAR(glm::distance(pos(), from), 0.0f, 1e-4f);
  EXPECT_NEAR(fp->yaw(), 0.0f, 1e-4f);
}

TEST_F(Player, FallsToTheFloorAndJumps) {
  Build(false, true, {0, 2.0f, 0});
  world.Advance(1.5f);
  EXPECT_NEAR(pos().y, 0.0f, 0.05f);
  EXPECT_TRUE(fp->isGrounded());

  script().PressKey(Key::Space);
  float top = pos().y;
  // The peak is sampled once per frame for 90 frames, or 1.5 s, which leaves time to land again
  // before the height is checked.
  for (int i = 0; i < 90; ++i) {
    world.Step();
    top = std::max(top, pos().y);
  }
  EXPECT_NEAR(top, fp->jumpHeight, 0.1f);
  EXPECT_NEAR(pos().y, 0.0f, 0.05f);

  fp->canJump = false;
  script().PressKey(Key::Space);
  // Ten frames later a jump would still show as height above the floor.
  world.Step(10);
  EXPECT_NEAR(pos().y, 0.0f, 0.05f);
}

TEST_F(Player, CrouchLowersTheViewAndSlowsTheWalk) {
  Build(false);
  fp->canCrouch = true;
  Settle();
  // Crouching is a toggle: this press starts it, and it lasts through the walk until the second
  // press.
  script().PressKey(Key::C);
  world.Step(2);
  EXPECT_TRUE(fp->isCrouching());
  EXPECT_NEAR(eyes->transform().localPosition().y, 1.6f - fp->crouchDrop, 1e-4f);
  glm::vec3 from = pos();
  script().SetAxis("Vertical", 1.0f, 1.0f);
  world.Advance(1.0f);
  EXPECT_NEAR(from.z - pos().z, fp->crouchSpeed, 0.1f);
  script().PressKey(Key::C);
  world.Step(2);
  EXPECT_FALSE(fp->isCrouching());
  EXPECT_NEAR(eyes->transform().localPosition().y, 1.6f, 1e-4f);
}

TEST_F(Player, WithoutAMoverItWarnsOnceAndStillWalks) {
  Build(false, false);
  world.Step();
  script().SetAxis("Vertical", 1.0f, 1.0f);
  world.Advance(1.0f);
  // The start is at z = 0, so the negated z is the distance walked.
  EXPECT_NEAR(-pos().z, fp->walkSpeed, 0.05f * fp->walkSpeed);
  // Over 60 frames have run by now, so a count of one shows that the warning is not repeated each
  // frame.
  EXPECT_EQ(world.log().Count("First-person controller on Player has no CharacterMover; it walks through walls"), 1);
}

}  // namespace
}  // namespace engine
