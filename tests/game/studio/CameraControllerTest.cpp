/*
 * Drives the studio camera with scripted pinches, drags, wheel notches and axis values, then reads
 * its position after the world has stepped. The fixture builds the scene in SetUp but runs no
 * frame, so a test can still change limits or input modes before calling Start. Zoom shows up as
 * height because the camera looks straight down, and panning shows up in x and z.
 */
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "engine/ui/Text.h"
#include "game/studio/construction/CameraController.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::testing::TestWorld;

// A camera looking straight down from 10 m, after its first zoom.
class CameraControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scene& scene = world.scene();
    engine::Scene::BuildScope build(scene);
    engine::SceneObject& cam = scene.CreateObject("Player Camera");
    cam.transform().SetPositionAndRotation({0, 30, 0}, engine::QuatFromEuler({-90, 0, 0}));
    cam.AddComponent<engine::VirtualCamera>();
    controller = &cam.AddComponent<CameraController>();
    // The y of both limits is 0, yet the tests below expect heights of 5 to 30, so these bounds
    // hold for x and z and not for height.
    controller->panLimitMin = {-10, 0, -10};
    controller->panLimitMax = {10, 0, 10};
    controller->canPanText =
        engine::ui::CreateText(engine::ui::CreateCanvas(scene, "HUD").transform(), "Pan", "");
  }
  void Start() {
    // The first step carries out the opening zoom, 20 units down from 30. Setting the position
    // afterwards gives the tests an exact 10 to count from.
    world.Step();
    controller->transform().SetPosition({0, 10, 0});
  }
  engine::ScriptedInput& input() { return *engine::Input::Current().scripted(); }
  glm::vec3 at() const { return controller->transform().position(); }

  TestWorld world;
  CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, StartsZoomedInByTwentyUnitsAlongItsView) {
  world.Step();
  EXPECT_NEAR(at().y, 10.0f, 1e-3f);
}

TEST_F(CameraControllerTest, SpreadingZoomsInPinchingOutWithinTheHeightLimits) {
  struct Case {
    const char* label;
    float from, to;  // finger distance
    float height;
  };
  // The cases share one camera, so each starts at the height the last one left: 10, 5, 5, 15. A
  // pixel is worth 0.01 times 5, or 0.05 m. The last pinch of 1400 px would climb 70 m and is held
  // at 30.
  const Case cases[] = {
      {"spread 100 px: 5 m down", 200, 300, 5.0f},
      {"spread further: stays at the lowest", 300, 500, 5.0f},
      {"pinch 200 px: 10 m up", 400, 200, 15.0f},
      {"pinch far: held at the highest", 1500, 100, 30.0f},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    input().Pinch({640, 360}, c.from, c.to, 0.0f);
    world.Step(4);
    EXPECT_NEAR(at().y, c.height, 0.01f);
  }
}

TEST_F(CameraControllerTest, EachWheelNotchIsASmallSpreadOfTheMouseAsTouch) {
  engine::Input::Current().isMouseAsTouch = true;
  Start();
  input().MoveMouse({640, 360});
  input().Scroll(1);
  world.Step(3);
  // 20 px of spread, times 0.01, times the zoom speed of 5: one metre down.
  EXPECT_NEAR(at().y, 9.0f, 0.01f);
  input().Scroll(-2);
  world.Step(3);
  EXPECT_NEAR(at().y, 11.0f, 0.01f);
}

TEST_F(CameraControllerTest, AFastWheelZoomsByEveryNotchWithinTheHeightLimits) {
  struct Case {
    float from;
    float notches;
    float height;
  };
  // One notch is one metre; many in one frame are as many metres.
  const Case cases[] = {{30, 12, 18}, {30, 20, 10}, {30, 25, 5}, {5, -12, 17}, {5, -40, 30}};
  engine::Input::Current().isMouseAsTouch = true;
  Start();
  input().MoveMouse({640, 360});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notches);
    // Each case starts from its own height, unlike the pinch cases. From 30, 25 notches land
    // exactly on the lowest height of 5; from 5, 40 notches back would reach 45 and stop at 30.
    controller->transform().SetPosition({0, c.from, 0});
    input().Scroll(c.notches);
    world.Step(3);
    EXPECT_NEAR(at().y, c.height, 0.01f);
  }
}

TEST_F(CameraControllerTest, DraggingMovesTheLotWithTheFinger) {
  // The drag covers about 33 m, which the fixture's limits of 10 would cut short.
  controller->panLimitMin = {-100, 0, -100};
  controller->panLimitMax = {100, 0, 100};
  Start();
  input().Drag({640, 360}, {740, 360}, 0.5f);
  world.Advance(0.7f);
  // Right on the screen, the camera goes left: 100 px times the pan speed of 20, in frames of 1/60 s.
  EXPECT_NEAR(at().x, -100.0f * 20.0f / 60.0f, 0.01f);
  EXPECT_NEAR(at().y, 10.0f, 1e-3f);
  EXPECT_NEAR(at().z, 0.0f, 1e-3f);
}

TEST_F(CameraControllerTest, PastTheLimitItIsBackWithinAFrameAndTheHeightIsKept) {
  Start();
  // Only x lies outside the limits, so z at -3 must come through unchanged along with the height.
  controller->transform().SetPosition({14, 12, -3});
  world.Step(2);
  EXPECT_NEAR(at().x, 10.0f, 1e-3f);
  EXPECT_NEAR(at().y, 12.0f, 1e-3f);
  EXPECT_NEAR(at().z, -3.0f, 1e-3f);
}

TEST_F(CameraControllerTest, WithPanningOffNeitherTouchesNorKeysNorTheClampMoveIt) {
  Start();
  controller->canPan = false;
  // An x of 14 is past the limit, so a clamp that still ran would pull it to 10 and fail the exact
  // comparison.
  controller->transform().SetPosition({14, 10, 0});
  input().Drag({640, 360}, {740, 360}, 0.3f);
  input().Pinch({640, 360}, 200, 400, 0.3f);
  input().SetAxis("Horizontal", 1.0f, 0.3f);
  world.Advance(0.5f);
  EXPECT_EQ(at(), glm::vec3(14, 10, 0));
  EXPECT_EQ(controller->canPanText->text, "Pan: False");
  // The flag was set directly above and the text still followed, so the caption does not depend on
  // going through this call.
  controller->EnablePanning(true);
  world.Step();
  EXPECT_EQ(controller->canPanText->text, "Pan: True");
}

TEST_F(CameraControllerTest, TheKeysPanOverTheGround) {
  Start();
  input().SetAxis("Horizontal", 1.0f, 0.5f);
  world.Advance(0.5f);
  // Any distance from 5 up to the limit of 10 passes; the key speed itself is not pinned down
  // here.
  EXPECT_GT(at().x, 5.0f);
  EXPECT_NEAR(at().y, 10.0f, 1e-3f);
  EXPECT_NEAR(at().z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace game
