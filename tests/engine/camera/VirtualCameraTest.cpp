/*
 * Checks how the real camera is driven by virtual ones. Enabling, disabling and priority decide
 * which virtual camera the registry calls live, and the brain then moves the real camera to it, at
 * once or over a blend, as frames pass. The tests switch cameras, advance the world and compare
 * position, yaw and field of view. Most of them step once first, so that A is already live and
 * there is something to blend from.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

struct Rig : ::testing::Test {
  testing::TestWorld world;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  VirtualCamera* a = nullptr;
  VirtualCamera* b = nullptr;

  // Callers hold a build scope, so hooks wait until the pose, lens and enabled flag are set. A
  // camera made with enabled false therefore never goes live on the way.
  VirtualCamera* MakeVirtual(const char* name, glm::vec3 pos, float yaw, float fov, bool enabled) {
    SceneObject& o = world.scene().CreateObject(name);
    o.transform().SetPosition(pos);
    o.transform().SetEulerAngles({0, yaw, 0});
    auto& v = o.AddComponent<VirtualCamera>();
    v.fieldOfView = fov;
    v.SetEnabled(enabled);
    return &v;
  }

  void SetUp() override {
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject("Main Camera");
    o.tag = "MainCamera";
    camera = &o.AddComponent<Camera>();
    brain = &o.AddComponent<CameraBrain>();
    // A and B differ in position, yaw and field of view, with easy midpoints: (5, 5, 10), 45 and
    // 60.
    a = MakeVirtual("A", {0, 10, 0}, 0, 40, true);
    b = MakeVirtual("B", {10, 0, 20}, 90, 80, false);
  }
  glm::vec3 pos() const { return camera->transform().position(); }
};

TEST_F(Rig, FirstLiveCameraIsTakenAtOnce) {
  world.Step();
  EXPECT_EQ(brain->liveCamera(), a);
  // Nothing was live before A, so there is no pose to blend from.
  EXPECT_FALSE(brain->isBlending());
  EXPECT_NEAR(glm::distance(pos(), glm::vec3(0, 10, 0)), 0, 1e-5f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
}

TEST_F(Rig, BlendIsHalfWayAtHalfTheBlendTimeAndDoneAtTheEnd) {
  // Makes A live first; without it B would be taken at once and no blend would run.
  world.Step();
  b->SetEnabled(true);  // the latest enabled of equal priority goes live
  // True before a frame has run: the choice is made when a camera is enabled, not when the brain
  // updates.
  EXPECT_TRUE(b->isLive());
  // The default blend lasts one second. Easing maps 0.5 to 0.5, so half the time is also half the
  // way.
  world.Advance(0.5f);
  EXPECT_TRUE(brain->isBlending());
  EXPECT_NEAR(glm::distance(pos(), glm::vec3(5, 5, 10)), 0, 1e-3f);
  EXPECT_NEAR(camera->fieldOfView, 60, 1e-3f);
  EXPECT_NEAR(camera->transform().eulerAngles().y, 45, 1e-2f);

  world.Advance(0.5f);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_NEAR(glm::distance(pos(), glm::vec3(10, 0, 20)), 0, 1e-4f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80);

  // Once live, the camera follows the virtual camera as it moves.
  b->transform().SetPosition({1, 2, 3});
  world.Step();
  EXPECT_NEAR(glm::distance(pos(), glm::vec3(1, 2, 3)), 0, 1e-5f);
}

TEST(CameraBrainEase, EaseInOutIsSlowAtTheEndsAndSymmetric) {
  EXPECT_FLOAT_EQ(CameraBrain::Ease(BlendStyle::EaseInOut, 0), 0);
  EXPECT_FLOAT_EQ(CameraBrain::Ease(BlendStyle::EaseInOut, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(CameraBrain::Ease(BlendStyle::EaseInOut, 1), 1);
  EXPECT_LT(CameraBrain::Ease(BlendStyle::EaseInOut, 0.25f), 0.25f);
  // Symmetry means that the eased values of t and 1 - t add up to 1.
  EXPECT_NEAR(CameraBrain::Ease(BlendStyle::EaseInOut, 0.25f) + CameraBrain::Ease(BlendStyle::EaseInOut, 0.75f),
              1.0f, 1e-6f);
  // Progress past the end is held at 1, so a long frame cannot overshoot the target.
  EXPECT_FLOAT_EQ(CameraBrain::Ease(BlendStyle::Linear, 2.0f), 1);
}

TEST_F(Rig, LiveCameraFollowsPriorityThenEnableOrder) {
  VirtualCamera* c;
  {
    Scene::BuildScope scope(world.scene());
    c = MakeVirtual("C", {0, 0, 0}, 0, 60, false);
  }
  struct Step {
    VirtualCamera* cam;
    bool enable;
    int priority;
    VirtualCamera* expectLive;
  };
  // Each row starts from the state the rows before left, so their order matters. In the fourth, A
  // is already off, which leaves C live in spite of its lower priority of 5.
  const Step steps[] = {
      {b, true, 10, b},     // equal priority: the latest enabled
      {c, true, 5, b},      // lower priority never takes over
      {a, false, 10, b},    // disabling a camera that is not live changes nothing
      {b, false, 10, c},    // disabling the live one hands over
      {a, true, 10, a},
      {c, true, 20, c},     // re-enabled with a higher priority
      {c, false, 20, a},
      {a, false, 10, nullptr},
  };
  for (const Step& s : steps) {
    // Going off first makes the later enable a fresh one, which renews the camera's place in the
    // enable order, and the priority changes while it is off.
    s.cam->SetEnabled(false);
    s.cam->priority = s.priority;
    s.cam->SetEnabled(s.enable);
    // Asks the registry directly, so no frame is needed between rows.
    EXPECT_EQ(CameraRegistry::Current()->live(), s.expectLive) << s.cam->name() << " " << s.enable;
  }
}

TEST_F(Rig, InterruptedBlendStartsFromWhereTheCameraIs) {
  world.Step();
  b->SetEnabled(true);
  world.Advance(0.5f);
  glm::vec3 midway = pos();
  b->SetEnabled(false);  // back to A from half way
  world.Step();
  EXPECT_TRUE(brain->isBlending());
  // A lies about 12.2 units from the midway point. One frame of a slow-starting blend covers under
  // 0.1, while restarting from B's pose would jump by the same 12.2.
  EXPECT_LT(glm::distance(pos(), midway), 0.1f);  // no jump
  world.Advance(1.0f);
  EXPECT_NEAR(glm::distance(pos(), glm::vec3(0, 10, 0)), 0, 1e-4f);
}

TEST_F(Rig, CutAndZeroTimeSwitchAtOnce) {
  world.Step();
  brain->style = BlendStyle::Cut;
  b->SetEnabled(true);
  world.Step();
  EXPECT_NEAR(glm::distance(pos(), glm::vec3(10, 0, 20)), 0, 1e-5f);

  brain->style = BlendStyle::EaseInOut;
  // With no duration there is no fraction to compute, so the blend must count as finished in the
  // first frame.
  brain->blendTime = 0;
  b->SetEnabled(false);
  world.Step();
  EXPECT_NEAR(glm::distance(pos(), glm::vec3(0, 10, 0)), 0, 1e-5f);
}

TEST_F(Rig, PausedGameHoldsTheBlendUnlessItIgnoresTimeScale) {
  world.Step();
  // Stops scaled time, though Advance still runs frames.
  Time::SetTimeScale(0);
  b->SetEnabled(true);
  world.Advance(0.5f);
  EXPECT_NEAR(glm::distance(pos(), glm::vec3(0, 10, 0)), 0, 1e-5f);
  brain->ignoreTimeScale = true;
  world.Advance(0.5f);
  // The paused half second added nothing, so this half second alone brings the blend to its
  // middle.
  EXPECT_NEAR(glm::distance(pos(), glm::vec3(5, 5, 10)), 0, 1e-3f);
  // The time scale is static and would carry over into later tests.
  Time::SetTimeScale(1);
}

TEST_F(Rig, NothingLiveLeavesTheCameraWhereItIs) {
  world.Step();
  a->SetEnabled(false);
  world.Step();
  EXPECT_EQ(brain->liveCamera(), nullptr);
  // With nothing live the brain leaves the camera alone, so A's last pose stays.
  EXPECT_NEAR(glm::distance(pos(), glm::vec3(0, 10, 0)), 0, 1e-5f);
}

}  // namespace
}  // namespace engine
