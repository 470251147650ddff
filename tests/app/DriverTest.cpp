/*
 * Plays the studio's "Gameplay" scene through a headless Driver and checks what looking, wheel
 * zooming and dragging do there. The fixture first hires its way through the labor panel by
 * clicking, so that a test begins with the overhead camera live. The tests then measure the
 * outcome from the live virtual camera, from screen points and from object transforms, so an
 * action must really move something to pass.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "app/scenario/Driver.h"
#include "app/scenario/Placement.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Screen.h"
#include "scenes/SceneRegistry.h"

namespace app::scenario {
namespace {

constexpr const char* kHirePanel = "HUD/Hire Panel/Labor Hire Panel";

// The player's hands on the studio's lot, seen from above.
class StudioDriverTest : public ::testing::Test {
 protected:
  // A failed ASSERT in here makes GoogleTest skip the test body, so the tests may use the driver
  // without checking the load again. The scenes are registered first, since LoadScene finds its
  // scene by name.
  void SetUp() override {
    scenes::RegisterAll();
    driver = std::make_unique<Driver>(engine::HeadlessWorld::Options{}, nullptr);
    ASSERT_TRUE(driver->world().LoadScene("Gameplay"));
    // Every laborer hired, so the overhead camera is live again.
    ASSERT_TRUE(driver->world().RunUntil([&] { return driver->Shown(kHirePanel) != nullptr; }, 5));
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(driver->Click(std::string(kHirePanel) + "/Hire"));
      driver->Seconds(0.5);
    }
    driver->Seconds(2.5);  // the camera flies home
  }
  glm::vec2 Middle() const { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f}; }
  // Gives the origin when no virtual camera is live; a camera registry must exist by then.
  glm::vec3 View() {
    engine::VirtualCamera* live = engine::CameraRegistry::Current()->live();
    return live ? live->transform().position() : glm::vec3(0);
  }
  std::unique_ptr<Driver> driver;
};

// Looking at a building moves the overhead camera over the ground, at its
// height, until the building is in the middle of the screen.
TEST_F(StudioDriverTest, LookFramesTheObjectWithTheOverheadCamera) {
  std::string why;
  ASSERT_NE(dynamic_cast<OverheadPlacement*>(driver->placement(&why)), nullptr) << why;
  for (const char* name : {"Sound Stage", "Writers Office"}) {
    SCOPED_TRACE(name);
    engine::SceneObject* building = driver->Shown(name);
    ASSERT_NE(building, nullptr);
    // Read anew for each building, because looking at the first has already moved the camera.
    const float height = View().y;
    ASSERT_TRUE(driver->Look(*building));
    driver->Frames(2);
    auto at = driver->ScreenPoint(*building);
    ASSERT_TRUE(at.has_value()) << "not on the screen";
    EXPECT_LT(glm::distance(*at, Middle()), 40.0f);
    EXPECT_NEAR(View().y, height, 1e-3f);
  }
}

TEST_F(StudioDriverTest, TheWheelZoomsOnceANotchAndADragFromALaborerMovesIt) {
  const glm::vec3 before = View();
  driver->Wheel(Middle(), 2);
  EXPECT_LT(View().y, before.y - 0.1f) << "two notches up do not bring the camera closer";
  const glm::vec3 closer = View();
  driver->Wheel(Middle(), -2);
  EXPECT_NEAR(glm::distance(View(), before), 0.0f, 0.05f) << "two notches down do not undo two up";
  EXPECT_GT(glm::distance(closer, before), 0.1f);

  engine::SceneObject* laborer = driver->scene().FindObjectsWithTag("Labor").front();
  // Brings the laborer into view first, as a drag needs a start point on the screen. The 150
  // pixels to the right must then carry him more than 0.3 units over the ground; the exact
  // distance is left open.
  ASSERT_TRUE(driver->Look(*laborer));
  const glm::vec3 from = laborer->transform().position();
  auto start = driver->ScreenPoint(*laborer);
  ASSERT_TRUE(start.has_value());
  ASSERT_TRUE(driver->Drag(*laborer, *start + glm::vec2(150, 0), 0.5f));
  EXPECT_GT(glm::distance(laborer->transform().position(), from), 0.3f);

  // At y = -500 the object lies far out of the camera's view, so the drag must be refused with a
  // reason.
  engine::SceneObject& gone = driver->scene().CreateObject("Far Away");
  gone.transform().SetPosition({0, -500, 0});
  Outcome refused = driver->Drag(gone, Middle(), 0.5f);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.why(), "\"Far Away\" is not on the screen");
}

}  // namespace
}  // namespace app::scenario
