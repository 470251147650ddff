/*
 * Loads whole studio scenes by name into a test world and checks, through paths into the HUD, what
 * the player would see: the tutorial card, its arrows, the objective line and the hire panel.
 * Every test calls Open first, because the other helpers read the world it creates. Buttons are
 * pressed by invoking their click event directly, and the tutorial's progress is then awaited by
 * running the world until the step index changes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Text.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/guidance/TutorialManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/support/Cash.h"
#include "tests/support/TestWorld.h"

namespace scenes::testing {
namespace {

using engine::testing::TestWorld;
namespace eui = engine::ui;
using Tut = game::TutorialManager;

class MovieSetTest : public ::testing::Test {
 protected:
  // The old world is destroyed before its successor is built, so the two never exist side by side.
  // Cash is set before the two steps, so anything the scene does to it in those steps shows up
  // against this amount.
  void Open(const char* scene, float cash = 0) {
    RegisterAll();
    world.reset();
    TestWorld::Options options;
    options.scene = scene;
    world = std::make_unique<TestWorld>(options);
    testsupport::SetCash(cash);
    world->Step(2);
  }
  // A missing label gives back a string with its path in it, so a failed comparison names the
  // wrong path instead of crashing on null.
  std::string Text(const std::string& path) {
    auto* text = eui::Find<eui::Text>(world->scene(), path);
    return text ? text->text : "<missing " + path + ">";
  }
  bool Shown(const char* path) {
    engine::SceneObject* o = world->scene().FindIncludingInactive(path);
    return o && o->activeInHierarchy();
  }
  // A failed ASSERT_NE returns from this helper only; the calling test carries on after it.
  void Click(const std::string& path) {
    auto* b = eui::Find<eui::Button>(world->scene(), path);
    ASSERT_NE(b, nullptr) << path;
    b->onClick.Invoke();
  }
  std::unique_ptr<TestWorld> world;
};

TEST_F(MovieSetTest, TheTutorialLotStartsAtItsFirstStepWithTheArrowOverTheBuildingSite) {
  // 1234 differs from the 500 expected below, so the check proves that entering the tutorial
  // overwrites the cash.
  Open(kMovieSetScene, 1234);
  Tut* tutorial = Tut::Instance;
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->tutorialSteps.size(), 8u);
  EXPECT_EQ(game::PlayerPrefManager::GetCash(), testsupport::Dollars(500.0f));
  EXPECT_EQ(Text("HUD/Tutorial Card/Tutorial Text"), tutorial->tutorialSteps[0].objectiveText);
  // The caption counts from one: step index 0 reads as 1 of 8.
  EXPECT_EQ(Text("HUD/Tutorial Card/Tutorial Side Panel/Caption"), "TUTORIAL  1 / 8");
  EXPECT_TRUE(Shown("Arrow Building"));
  EXPECT_EQ(Text("HUD/Objective/Text"), "Hire new writers");
  EXPECT_TRUE(world->scene().FindObjectOfType<game::BuildingManager>() != nullptr);
}

TEST_F(MovieSetTest, TheNormalStudioHasTheObjectiveLineAndNoTutorial) {
  Open(kStudioScene);
  EXPECT_EQ(Tut::Instance, nullptr);
  EXPECT_FALSE(Shown("HUD/Tutorial Card/Tutorial Side Panel"));
  EXPECT_EQ(Text("HUD/Objective/Text"), "Hire new writers");
}

TEST_F(MovieSetTest, HiringALaborerAndFinishingTheFirstBuildingCompleteTheFirstTwoSteps) {
  Open(kMovieSetScene);
  Tut* tutorial = Tut::Instance;
  ASSERT_NE(tutorial, nullptr);
  // The hire panel opens once the camera has flown to the first laborer.
  ASSERT_TRUE(world->RunUntil([&] { return Shown("HUD/Hire Panel/Labor Hire Panel"); }, 10));
  Click("HUD/Hire Panel/Labor Hire Panel/Hire");
  ASSERT_TRUE(world->RunUntil([&] { return tutorial->currentStepIndex == 1; }, 60));
  EXPECT_EQ(Text("HUD/Tutorial Card/Tutorial Text"), tutorial->tutorialSteps[1].objectiveText);
  EXPECT_TRUE(Shown("Arrow Building"));
  game::Building* first = world->scene().FindObjectOfType<game::BuildingManager>()->buildings[0].get();
  // The skip finishes the first building without waiting out its construction time, which is what
  // completes step 1.
  first->WatchAdForSkip();
  ASSERT_TRUE(world->RunUntil([&] { return tutorial->currentStepIndex == 2; }, 10));
  EXPECT_TRUE(Shown("Arrow Writers Room"));
  EXPECT_FALSE(Shown("Arrow Building"));
}

}  // namespace
}  // namespace scenes::testing
