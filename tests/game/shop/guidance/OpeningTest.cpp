/*
 * Checks when the opening cutscene plays, what it hides meanwhile and how it ends: by itself, by
 * the Skip button, by the space key or by leading on to another scene. Playing means that the
 * "Opening Cutscene" object is active, and the end is seen by the player showing again.
 * EnterFromTheMenu makes the kind of entry that brings the cutscene, while OpenShop makes the kind
 * that does not.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchControls.h"
#include "engine/services/Ads.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "game/shell/AdsManager.h"
#include "game/shop/guidance/CutsceneController.h"
#include "game/shop/guidance/CutsceneGlide.h"
#include "tests/game/shop/guidance/GuidanceFixture.h"

namespace game::testing {

class OpeningTest : public GuidanceFixture {
 protected:
  // A first-time player comes into the shop from another scene.
  void EnterFromTheMenu(int tutorialPlayed = 0) {
    world.reset();
    world = std::make_unique<engine::testing::TestWorld>();
    if (tutorialPlayed) PlayerPrefManager::SetIsShopTutorialPlayed(tutorialPlayed);
    // This frame before the load is what sets the entry apart from OpenShop: the run has already
    // begun elsewhere, so the shop counts as entered and not as the starting place.
    world->Step();
    ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
    world->Step();
  }
  bool Playing() { return Shown("Opening Cutscene"); }
  bool PlayerShown() { return Shown("Player"); }
};

TEST_F(OpeningTest, AFirstVisitGlidesThroughTheShopWithTheGameHiddenThenHandsOver) {
  EnterFromTheMenu();
  ASSERT_TRUE(Playing());
  EXPECT_FALSE(PlayerShown());
  EXPECT_FALSE(Shown("HUD/Gameplay"));
  EXPECT_FALSE(engine::TouchControls::Current().isJoystickVisible());
  engine::Camera* main = engine::Camera::main();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->object().name, "Cutscene Camera");
  const glm::vec3 start = main->transform().position();

  // Looking about during the glide is not the tutorial's first step.
  engine::Input::Current().scripted()->SetAxis("Mouse X", 1.0f, 0.5f);
  world->Advance(4.0f);
  EXPECT_FALSE(StoreTutorialManager::isLookAround.get());
  EXPECT_GT(glm::length(main->transform().position() - start), 1.0f) << "the camera moves";
  EXPECT_TRUE(Playing());

  // Four seconds have gone by, so the glide has to hand over within about 16 seconds of its start.
  ASSERT_TRUE(world->RunUntil([&] { return PlayerShown(); }, 12.0f));
  world->Step(2);
  EXPECT_TRUE(Shown("HUD/Gameplay"));
  // The search covers inactive objects too, so null means that the cutscene is gone and not just
  // hidden.
  EXPECT_EQ(scene().FindIncludingInactive("Opening Cutscene"), nullptr);
  EXPECT_TRUE(engine::TouchControls::Current().isJoystickVisible());
  EXPECT_EQ(world->log().Count("Cutscene Completed"), 1);
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_EQ(engine::Camera::main()->object().name, "Main Camera");
  EXPECT_EQ(TutorialText(), tutorial()->tutorialSteps[0].objectiveText);
}

TEST_F(OpeningTest, TheSkipButtonAndTheSpaceKeyEndItAtOnce) {
  for (bool byKey : {false, true}) {
    // A new world for each pass starts with an empty log, so the completion count of 1 holds for
    // both ways of ending.
    EnterFromTheMenu();
    ASSERT_TRUE(Playing());
    if (byKey) {
      engine::Input::Current().scripted()->PressKey(engine::Key::Space);
    } else {
      auto* skip = engine::ui::Find<engine::ui::Button>(Find("Opening Cutscene")->transform(), "Skip");
      ASSERT_NE(skip, nullptr);
      ASSERT_TRUE(skip->Press());
    }
    world->Step(3);
    EXPECT_TRUE(PlayerShown()) << (byKey ? "key" : "button");
    EXPECT_TRUE(Shown("HUD/Gameplay"));
    EXPECT_FALSE(Playing());
    EXPECT_EQ(world->log().Count("Cutscene Completed"), 1);
  }
}

TEST_F(OpeningTest, NoOpeningWhenTheRunStartsInTheShopOrTheTutorialIsDoneOrOnASecondVisit) {
  OpenShop();
  world->Step();
  EXPECT_EQ(scene().FindIncludingInactive("Opening Cutscene"), nullptr);
  EXPECT_TRUE(PlayerShown());

  EnterFromTheMenu(1);
  EXPECT_EQ(scene().FindIncludingInactive("Opening Cutscene"), nullptr);
  EXPECT_TRUE(PlayerShown());

  EnterFromTheMenu();
  ASSERT_TRUE(Playing());
  // A second load in the same world, with the tutorial still not done: having entered the shop
  // once is enough to keep the cutscene away.
  ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
  world->Step();
  EXPECT_EQ(scene().FindIncludingInactive("Opening Cutscene"), nullptr);
  EXPECT_TRUE(PlayerShown());
}

TEST_F(OpeningTest, ACutsceneThatLeadsOnLoadsItsNextScene) {
  EnterFromTheMenu();
  auto* controller = scene().FindObjectOfType<CutsceneController>();
  ASSERT_NE(controller, nullptr);
  // With these two fields set, the end of the cutscene loads the named scene instead of handing
  // over to the player.
  controller->skipTutorial = true;
  controller->sceneName = "Menu";
  Find("Opening Cutscene")->GetComponent<CutsceneGlide>()->Skip();
  world->Step(2);
  EXPECT_EQ(scene().name(), "Menu");
  // The log belongs to the world, so it still holds the message after the shop scene has been
  // replaced.
  EXPECT_EQ(world->log().Count("Cutscene Completed"), 1);
}

TEST_F(OpeningTest, TheGlideHoldsStillWhileAnAdIsUp) {
  EnterFromTheMenu();
  ASSERT_NE(AdsManager::Instance, nullptr);
  auto& ads = world->runtime().Get<engine::AdsFacility>();
  // The request is repeated until an ad is really up, for at most 5 seconds, since the first call
  // need not show one.
  ASSERT_TRUE(world->RunUntil(
      [&] {
        AdsManager::Instance->ShowInterstitialAd();
        return ads.shownAd() != nullptr;
      },
      5.0f));
  ASSERT_TRUE(Playing());
  engine::Camera* camera = engine::Camera::main();
  // One frame under the ad comes before the position is noted, so any last movement in the frame
  // that brought it does not count.
  world->Step();
  const glm::vec3 held = camera->transform().position();
  world->Advance(1.0f);
  EXPECT_LT(glm::length(camera->transform().position() - held), 1e-4f);
  ASSERT_TRUE(ads.CloseShownAd());
  world->Advance(1.0f);
  // The same second that moved the camera less than 0.0001 under the ad now has to move it more
  // than 0.1, so the glide resumes and was not ended by the ad.
  EXPECT_GT(glm::length(camera->transform().position() - held), 0.1f);
}

}  // namespace game::testing
