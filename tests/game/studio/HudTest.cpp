/*
 * Checks two parts of the studio's controls. The camera tests use the construction lot to switch
 * cameras and to follow the flight home after a building is finished. The animation tests use a
 * small set of their own, where selecting an actor decides which animator a button's trigger
 * reaches and which marker is shown.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/shell/AudioManager.h"
#include "game/studio/construction/AnimationController.h"
#include "game/studio/construction/AnimationState.h"
#include "game/studio/construction/DragToDropOn.h"
#include "tests/game/studio/ConstructionFixture.h"

namespace game::testing {
namespace {

using engine::AudioChannel;
using engine::testing::TestWorld;

TEST(HudTest, ANullCameraLeavesTheOldOneOffAndStillNamed) {
  ConstructionLot lot;
  auto& movieCam = lot.world.scene().CreateObject("Movie Camera").AddComponent<engine::VirtualCamera>();
  // The lot comes without a movie camera, so the test supplies one.
  lot.hud->vMovieCam = &movieCam;
  lot.Start();
  lot.hud->SetCameraMode(&movieCam);
  EXPECT_FALSE(lot.playerCamera->enabled());
  EXPECT_TRUE(movieCam.enabled());
  // The old camera is turned off before the null is noticed. That leaves both cameras off while
  // currentCam still names the movie camera.
  lot.hud->SetCameraMode(nullptr);
  EXPECT_FALSE(movieCam.enabled());
  EXPECT_FALSE(lot.playerCamera->enabled());
  EXPECT_EQ(lot.hud->currentCam.get(), &movieCam);
  EXPECT_TRUE(lot.world.log().Contains("The new camera is null."));
  // Back to the game from there still works.
  lot.hud->SetCameraBackToGame();
  EXPECT_TRUE(lot.playerCamera->enabled());
}

TEST(HudTest, AfterABuildingThePlayerCameraFliesBackToItsFirstPoseInOneSecond) {
  ConstructionLot lot;
  // Taken before the first frame, so it is the pose the flight has to end in.
  const glm::quat firstTurn = lot.playerCamera->transform().rotation();
  lot.Start();
  // One laborer is enough to start construction. The two seconds that follow give the camera time
  // to leave its first position.
  lot.ArriveAndCheck(0);
  lot.world.Advance(2.0f);
  // The player has looked elsewhere meanwhile.
  lot.playerCamera->transform().SetRotation(engine::QuatFromEuler({60, 30, 0}));
  // At 29.9 s worked the building is just short of done, so it completes within the one second
  // allowed below.
  lot.SetElapsed(0, 29.9f);
  ASSERT_TRUE(lot.world.RunUntil([&] { return lot.buildings[0]->isBuildingBuilt(); }, 1));
  // The checks bracket the one-second flight: at 0.9 s the camera is still on its way and nothing
  // is logged, at 1.05 s it has arrived.
  lot.world.Advance(0.9f);
  EXPECT_GT(glm::distance(lot.playerCamera->transform().position(), glm::vec3(0, 20, 20)), 0.01f);
  EXPECT_FALSE(lot.world.log().Contains("Animation complete!"));
  lot.world.Advance(0.15f);
  EXPECT_LT(glm::distance(lot.playerCamera->transform().position(), glm::vec3(0, 20, 20)), 1e-3f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_GT(std::abs(glm::dot(lot.playerCamera->transform().rotation(), firstTurn)), 0.9999f);
  EXPECT_EQ(lot.world.log().Count("Animation complete!"), 1);
}

// Two cast members with their markers, and the click counted.
struct AnimationSet {
  AnimationSet() {
    engine::Scene& scene = world.scene();
    engine::Scene::BuildScope build(scene);
    // The button clicks counted by Clicks are played through this manager.
    scene.CreateObject("Audio").AddComponent<AudioManager>();
    // Unqualified, this is the game's controller behind the buttons. The engine's class of the
    // same name, qualified below, sits on each actor and records the triggers fired.
    controller = &scene.CreateObject("Animation Controls").AddComponent<AnimationController>();
    for (int i = 0; i < 2; ++i) {
      engine::SceneObject& actor = scene.CreateObject("Actor " + std::to_string(i));
      animators[i] = &actor.AddComponent<engine::AnimationController>();
      auto& drag = actor.AddComponent<DragToDropOn>();
      engine::SceneObject& marker = scene.CreateObject("Pointer", &actor.transform());
      // Markers start hidden, so one that shows later was turned on by a selection.
      marker.SetActive(false);
      drag.pointer = marker;
      pointers[i] = &marker;
      states[i] = &actor.AddComponent<AnimationState>();
      states[i]->dragAndDrop = &drag;
      // A button's number indexes this list: 2 fires "Sit", and 3 is the first number past the
      // end.
      states[i]->animationName = {"Idle", "Walk", "Sit"};
    }
    world.Step();
  }
  // The count runs from the start of the world and is not reset between calls.
  int Clicks() {
    return world.runtime().Get<engine::AudioSystem>().nullBackend()->Count(AudioChannel::OneShot, "click");
  }

  TestWorld world;
  AnimationController* controller = nullptr;
  engine::AnimationController* animators[2] = {};
  engine::SceneObject* pointers[2] = {};
  AnimationState* states[2] = {};
};

TEST(HudTest, AnAnimationButtonFiresTheNamedTriggerOfTheActorSelected) {
  AnimationSet set;
  // Nobody is selected yet: the press still clicks and logs, but reaches no animator.
  set.controller->SetAnimationTrigger(2);
  EXPECT_TRUE(set.world.log().Contains("Character Not Selected"));
  EXPECT_EQ(set.Clicks(), 1);
  EXPECT_TRUE(set.animators[0]->firedTriggers().empty());

  set.controller->SetNewAnimationState(set.states[0]);
  set.controller->SetAnimationTrigger(2);
  // Up by one from before the selection, so choosing an actor makes no click of its own.
  EXPECT_EQ(set.Clicks(), 2);
  ASSERT_EQ(set.animators[0]->firedTriggers().size(), 1u);
  EXPECT_EQ(set.animators[0]->firedTriggers()[0], "Sit");
  // An index past the names fires nothing.
  set.controller->SetAnimationTrigger(3);
  EXPECT_EQ(set.animators[0]->firedTriggers().size(), 1u);
}

TEST(HudTest, SelectingAnotherActorMovesTheMarker) {
  AnimationSet set;
  set.controller->SetNewAnimationState(set.states[0]);
  EXPECT_TRUE(set.pointers[0]->activeSelf());
  set.controller->SetNewAnimationState(set.states[1]);
  EXPECT_FALSE(set.pointers[0]->activeSelf());
  EXPECT_TRUE(set.pointers[1]->activeSelf());
  // No actor keeps the current one.
  set.controller->SetNewAnimationState(nullptr);
  EXPECT_EQ(set.controller->currentAnimationState.get(), set.states[1]);
  EXPECT_TRUE(set.pointers[1]->activeSelf());
}

}  // namespace
}  // namespace game::testing
