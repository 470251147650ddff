/*
 * Checks the camera's mapping between screen and world, its projection, its layer masks and the
 * choice of the main camera. The fixture builds one tagged camera on a 1280 by 720 screen, and the
 * tests compare projected points and rays with values worked out by hand. Screen size is shared
 * static state, so the fixture sets it before each test and a test that changes it puts it back.
 * The final test builds its own scene, with several cameras competing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

constexpr float kEps = 1e-3f;

// A render target with nothing but a size, which is what the camera needs to work out pixels and
// aspect.
class FixedTarget : public CameraTarget {
 public:
  FixedTarget(int w, int h) : w_(w), h_(h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }

 private:
  int w_, h_;
};

struct CameraFixture : ::testing::Test {
  testing::TestWorld world;
  Camera* camera = nullptr;
  void SetUp() override {
    Screen::SetSize(1280, 720);
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject("Main Camera");
    o.tag = "MainCamera";
    // Away from the origin and turned, so that mixing up world and camera space would show in the
    // results.
    o.transform().SetPosition({1, 2, 3});
    o.transform().SetEulerAngles({0, 30, 0});
    camera = &o.AddComponent<Camera>();
  }
};

TEST_F(CameraFixture, ScreenAxesPointRightAndDown) {
  Transform& t = camera->transform();
  glm::vec3 ahead = t.position() + t.forward() * 10.0f;
  glm::vec3 centre = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, 640, kEps);
  EXPECT_NEAR(centre.y, 360, kEps);
  // The z of a screen point is the distance along the view direction in world units, here the 10
  // used above, not a 0 to 1 depth.
  EXPECT_NEAR(centre.z, 10, kEps);

  glm::vec3 right = camera->WorldToScreenPoint(ahead + t.right());
  glm::vec3 up = camera->WorldToScreenPoint(ahead + t.up());
  EXPECT_GT(right.x, 640);
  EXPECT_NEAR(right.y, 360, kEps);
  EXPECT_LT(up.y, 360);  // y grows downwards
  EXPECT_NEAR(up.x, 640, kEps);
}

TEST_F(CameraFixture, ScreenAndWorldRoundTrip) {
  struct Case {
    // x and y are pixels and z is the distance ahead; the cases reach two opposite corners and
    // distances from 0.5 to 200.
    glm::vec3 screen;
  } cases[] = {{{0, 0, 1}}, {{1280, 720, 50}}, {{100, 600, 3.5f}}, {{640, 360, 0.5f}}, {{1279, 1, 200}}};
  for (const Case& c : cases) {
    glm::vec3 world = camera->ScreenToWorldPoint(c.screen);
    glm::vec3 back = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f) << c.screen.x << "," << c.screen.y;
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f) << c.screen.x << "," << c.screen.y;
    EXPECT_NEAR(back.z, c.screen.z, 1e-3f) << c.screen.z;
  }
}

TEST_F(CameraFixture, TopEdgeOfTheViewIsHalfTheFieldOfViewUp) {
  // Undoes the fixture's 30 degree yaw so that the view runs along -z, which the atan2 below
  // relies on.
  camera->transform().SetEulerAngles({0, 0, 0});
  camera->fieldOfView = 60;
  Ray centre = camera->ScreenPointToRay({640, 360});
  EXPECT_NEAR(glm::dot(centre.direction, glm::vec3(0, 0, -1)), 1.0f, 1e-5f);
  // The ray begins 0.1 ahead of the camera, not at its position.
  EXPECT_NEAR(glm::length(centre.origin - (camera->transform().position() + glm::vec3(0, 0, -0.1f))), 0,
              1e-5f);

  Ray top = camera->ScreenPointToRay({640, 0});
  EXPECT_NEAR(glm::length(top.direction), 1.0f, 1e-5f);
  float angle = glm::degrees(std::atan2(top.direction.y, -top.direction.z));
  // The field of view is vertical: 60 degrees gives 30 above the centre line, at pixel row 0.
  EXPECT_NEAR(angle, 30.0f, 1e-3f);

  // The viewport form is the same ray.
  Ray viaViewport = camera->ViewportPointToRay({0.5f, 0.0f});
  // Viewport y also runs downwards: (0.5, 0) is pixel (640, 0).
  EXPECT_NEAR(glm::length(viaViewport.direction - top.direction), 0, 1e-6f);

  // A point along the ray lands back on the pixel it came from.
  glm::vec3 onScreen = camera->WorldToScreenPoint(top.GetPoint(7));
  EXPECT_NEAR(onScreen.x, 640, 1e-2f);
  EXPECT_NEAR(onScreen.y, 0, 1e-2f);
}

TEST_F(CameraFixture, TargetTextureDecidesTheSizeAndAspect) {
  camera->targetTexture = std::make_shared<FixedTarget>(640, 360);
  // A square screen has aspect 1, so 16:9 below can come only from the target.
  Screen::SetSize(800, 800);
  EXPECT_EQ(camera->pixelWidth(), 640);
  EXPECT_EQ(camera->pixelHeight(), 360);
  EXPECT_NEAR(camera->aspect(), 16.0f / 9.0f, 1e-5f);
  glm::vec3 ahead = camera->transform().position() + camera->transform().forward() * 4.0f;
  // Half of the target's 640; the 800 wide screen would give 400.
  EXPECT_NEAR(camera->WorldToScreenPoint(ahead).x, 320, kEps);
  Screen::SetSize(1280, 720);
}

TEST_F(CameraFixture, ProjectionForAnotherShapeKeepsTheLensAndSurvivesABadAspect) {
  glm::mat4 own = camera->projectionMatrix();
  glm::mat4 same = camera->ProjectionMatrix(camera->aspect());
  glm::mat4 square = camera->ProjectionMatrix(1.0f);
  EXPECT_FLOAT_EQ(own[1][1], square[1][1]);  // vertical field of view is kept
  EXPECT_FLOAT_EQ(own[0][0], same[0][0]);
  // The horizontal scale is the vertical one divided by the aspect, so the two agree at aspect 1.
  EXPECT_FLOAT_EQ(square[0][0], square[1][1]);
  // Zero and negative aspects fall back to 1, which avoids a division by zero or a mirrored
  // picture.
  for (float bad : {0.0f, -2.0f}) {
    glm::mat4 m = camera->ProjectionMatrix(bad);
    EXPECT_TRUE(std::isfinite(m[0][0])) << bad;
    EXPECT_FLOAT_EQ(m[0][0], square[0][0]) << bad;
  }
}

TEST_F(CameraFixture, CullingMaskBitsAndOverlayLayer) {
  camera->cullingMask = 0;
  camera->SetLayerVisible(3, true);
  camera->SetLayerVisible(31, true);
  EXPECT_EQ(camera->cullingMask, (1u << 3) | (1u << 31));
  camera->SetLayerVisible(3, false);
  camera->SetLayerVisible(3, false);  // already off stays off
  EXPECT_EQ(camera->cullingMask, 1u << 31);
  EXPECT_TRUE(camera->DrawsLayer(31));
  EXPECT_FALSE(camera->DrawsLayer(3));
  // Shifting a 32-bit value by -1 or 32 is undefined, so layers outside 0 to 31 must be turned
  // away before the shift.
  EXPECT_FALSE(camera->DrawsLayer(-1));
  EXPECT_FALSE(camera->DrawsLayer(32));

  camera->isOverlay = true;
  camera->overlayLayer = 8;
  // An overlay draws its own layer and leaves out the culling mask, which still holds bit 31.
  EXPECT_EQ(camera->effectiveMask(), 1u << 8);
  camera->overlayLayer = -1;
  // With no valid overlay layer the culling mask applies again, hence bit 31.
  EXPECT_EQ(camera->effectiveMask(), 1u << 31);
}

TEST(CameraMain, PrefersTheTaggedCameraAndSkipsOverlaysAndDisabledOnes) {
  testing::TestWorld world;
  Scene& scene = world.scene();
  Camera *overlay, *plain, *tagged;
  {
    Scene::BuildScope scope(scene);
    overlay = &scene.CreateObject("Overlay").AddComponent<Camera>();
    overlay->isOverlay = true;
    plain = &scene.CreateObject("Plain").AddComponent<Camera>();
    SceneObject& t = scene.CreateObject("Tagged");
    t.tag = "MainCamera";
    tagged = &t.AddComponent<Camera>();
    // The higher depth puts it after the plain camera in drawing order, yet must not stop it being
    // the main one.
    tagged->depth = 5;
  }
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), plain);
  // Switches off the object, where the step before switched off the component; both must take a
  // camera out of the choice.
  plain->object().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);  // an overlay is never the main camera
  plain->object().SetActive(true);
  tagged->SetEnabled(true);

  // Drawing order: the world first (by depth), overlays last.
  std::vector<Camera*> order = Camera::allCameras();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], plain);
  EXPECT_EQ(order[1], tagged);
  EXPECT_EQ(order[2], overlay);

  scene.Destroy(tagged->object());
  // Destruction waits for the end of the frame, so a step is needed before looking again.
  world.Step();
  EXPECT_EQ(Camera::main(), plain);
}

}  // namespace
}  // namespace engine
