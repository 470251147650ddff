/*
 * Checks how layers decide what is visible and how objects move between them, and separately the
 * speed of Rotate. CameraLayerController sets or clears one bit of a camera's culling mask by
 * layer name, while ChangeLayerToExamine moves an object onto the Examine layer and back. Both
 * depend on the static layer table, which the fixture fills before each test and restores
 * afterwards.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "game/shell/CameraLayerController.h"
#include "game/shell/ChangeLayerToExamine.h"
#include "game/shell/Rotate.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::LogLevel;
using engine::testing::TestWorld;

// Bit 9 of a culling mask is 512, so a camera that starts at 1 has the mask 513 with this layer
// enabled.
constexpr int kExamine = 9;

class CameraLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Layers::Define(kExamine, "Examine");
    auto& cameraObject = world.scene().CreateObject("Overlay Camera");
    camera = &cameraObject.AddComponent<engine::Camera>();
    // One unrelated bit is set from the start, so a toggle that overwrote the whole mask would be
    // noticed.
    camera->cullingMask = 0b1;
    controller = &world.scene().CreateObject("Layers").AddComponent<CameraLayerController>();
    controller->targetCamera = camera;
    world.Step();
  }
  // The layer table is static and outlives the world, so the name is taken out again for the tests
  // that follow.
  void TearDown() override { engine::Layers::Define(kExamine, ""); }

  TestWorld world;
  engine::Camera* camera = nullptr;
  CameraLayerController* controller = nullptr;
};

TEST_F(CameraLayersTest, TogglingSetsAndClearsTheBitAndLogsEveryTime) {
  // Each request comes twice in a row because the flag states the wanted result: a method that
  // merely flipped the bit would fail on the second call.
  struct Case {
    bool enable;
    uint32_t mask;
    const char* line;
  } cases[] = {
      {true, 0b1 | (1u << kExamine), "Enabled layer 'Examine' for camera Overlay Camera."},
      {true, 0b1 | (1u << kExamine), "Enabled layer 'Examine' for camera Overlay Camera."},
      {false, 0b1, "Disabled layer 'Examine' for camera Overlay Camera."},
      // Already off: the mask stays and the line is still written.
      {false, 0b1, "Disabled layer 'Examine' for camera Overlay Camera."},
  };
  for (const auto& c : cases) {
    // Leaves only this call's output in the log, so exactly one line per call can be required.
    world.log().Clear();
    controller->ToggleExamineLayer(c.enable);
    EXPECT_EQ(camera->cullingMask, c.mask) << c.line;
    ASSERT_EQ(world.log().Lines().size(), 1u);
    EXPECT_EQ(world.log().Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(world.log().Lines()[0].text, c.line);
  }
}

TEST_F(CameraLayersTest, ALayerThatDoesNotExistIsAnErrorAndChangesNothing) {
  // A mix of set and clear bits, so that a stray change in either direction would show.
  camera->cullingMask = 0xf0f0f0f0u;
  controller->ToggleLayer("Nowhere", true);
  controller->ToggleLayer("Nowhere", false);
  EXPECT_EQ(camera->cullingMask, 0xf0f0f0f0u);
  EXPECT_EQ(world.log().Count("Layer 'Nowhere' does not exist."), 2);
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Error), 2);
}

TEST_F(CameraLayersTest, WithoutATargetCameraTheToggleIsSkippedWithAnError) {
  controller->targetCamera = nullptr;
  controller->ToggleExamineLayer(true);
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Error), 1);
  EXPECT_FALSE(world.log().ContainsSubstring("Enabled"));
}

TEST_F(CameraLayersTest, ASecondControllerRemovesItsObject) {
  auto& second = world.scene().CreateObject("More layers");
  second.AddComponent<CameraLayerController>();
  world.Step();
  EXPECT_EQ(CameraLayerController::instance, controller);
  EXPECT_EQ(world.scene().Find("More layers"), nullptr);
  // Gone with its scene: nothing points at a dead controller.
  world.scene().Destroy(controller->object());
  // The duplicate was refused earlier, so once the first controller is destroyed no other one
  // takes its place and the static pointer must become null.
  world.Step();
  EXPECT_EQ(CameraLayerController::instance, nullptr);
}

TEST_F(CameraLayersTest, AnObjectMovesToExamineAndBack) {
  auto& held = world.scene().CreateObject("Box");
  held.SetLayer(3);
  auto& change = held.AddComponent<ChangeLayerToExamine>();
  world.Step();
  change.ChangeToExamineLayer();
  EXPECT_EQ(held.layer(), kExamine);
  // Returns to the layer the object had when ChangeToExamineLayer was called, here 3, and not to a
  // fixed default.
  change.ChangeToPreviousLayer();
  EXPECT_EQ(held.layer(), 3);
  // Without the layer the object stays put, with a warning.
  engine::Layers::Define(kExamine, "");
  change.ChangeToExamineLayer();
  EXPECT_EQ(held.layer(), 3);
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Warning), 1);
}

TEST(RotateTest, TurnsAFullCircleIn3Point6Seconds) {
  TestWorld world;
  auto& spinner = world.scene().CreateObject("Spinner");
  spinner.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
  spinner.AddComponent<Rotate>();
  // Directions are compared instead of angles, because a yaw of 390 degrees and one of 30 point
  // the same way.
  auto forwardAt = [](float yaw) { return engine::QuatFromEuler({0.0f, yaw, 0.0f}) * glm::vec3(0, 0, -1); };
  // 100 degrees a second: a quarter turn in 0.9 s, a full one in 3.6 s.
  world.Step(54);
  // 54 steps are 0.9 s at 60 steps a second, so the yaw has gone from 30 to 120 degrees.
  EXPECT_LT(glm::distance(spinner.transform().forward(), forwardAt(120.0f)), 1e-3f);
  // Brings the total to 216 steps, or 3.6 s, which is 360 degrees and therefore the starting
  // direction.
  world.Step(216 - 54);
  EXPECT_LT(glm::distance(spinner.transform().forward(), forwardAt(30.0f)), 1e-3f);
}

}  // namespace
}  // namespace game
