/*
 * Tests the tutorial's step logic on hand-made objects, and the menu's choice between the tutorial
 * scene and the normal one. Make wires a manager to its panels, label and arrows before any frame
 * runs; the tests then raise the static step flags and step the world, since the manager looks at
 * the flags once a frame. Those flags and the stored preferences live outside the manager, so
 * tests set the values they depend on.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/shell/ModeSelectionManager.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/studio/guidance/TutorialManager.h"
#include "tests/support/Cash.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

using Tut = TutorialManager;

// A tutorial with `steps` steps, each with its own arrow, in an otherwise empty scene.
class StudioTutorialTest : public ::testing::Test {
 protected:
  // Must be called before the first world step, so that the manager finds its panels, label and
  // steps in place when it starts. The end panel begins hidden, which lets a test see it being
  // opened.
  TutorialManager& Make(int steps = Tut::kStepCount) {
    engine::Scene& scene = world.scene();
    sidePanel = &scene.CreateObject("Side Panel");
    endPanel = &scene.CreateObject("End Panel");
    endPanel->SetActive(false);
    label = &scene.CreateObject("Label").AddComponent<engine::ui::Text>();
    auto& tutorial = scene.CreateObject("Tutorial").AddComponent<TutorialManager>();
    tutorial.sidePanel = *sidePanel;
    tutorial.onCompletePanel = *endPanel;
    tutorial.objectiveTextUI = *label;
    for (int i = 0; i < steps; ++i) {
      TutorialStep step;
      step.objectiveText = "step " + std::to_string(i);
      engine::SceneObject& arrow = scene.CreateObject("Arrow " + std::to_string(i));
      // Only the first arrow starts visible, matching a tutorial that stands at step 0.
      arrow.SetActive(i == 0);
      step.arrowPrefab = arrow;
      tutorial.tutorialSteps.push_back(step);
    }
    return tutorial;
  }
  // Returns the indexes of the visible arrows in ascending order, so comparing with a one-element
  // list also proves that no other arrow was left on. Every step must have an arrow, as the
  // pointer is not checked.
  std::vector<int> ShownArrows(const TutorialManager& tutorial) {
    std::vector<int> shown;
    for (size_t i = 0; i < tutorial.tutorialSteps.size(); ++i)
      if (tutorial.tutorialSteps[i].arrowPrefab->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }

  engine::testing::TestWorld world;
  engine::SceneObject* sidePanel = nullptr;
  engine::SceneObject* endPanel = nullptr;
  engine::ui::Text* label = nullptr;
};

TEST_F(StudioTutorialTest, EnteringSetsTheCashTo500WhateverItWas) {
  // The amounts lie below and above 500, so a version that only tops up or only caps the cash
  // would fail.
  for (float before : {0.0f, 12.5f, 9000.0f}) {
    engine::testing::TestWorld fresh;
    testsupport::SetCash(before);
    fresh.scene().CreateObject("Tutorial").AddComponent<TutorialManager>();
    fresh.Step();
    EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(500.0f)) << before;
  }
}

TEST_F(StudioTutorialTest, OneStepAFrameWithTheArrowOverTheNextPlace) {
  TutorialManager& tutorial = Make();
  world.Step();
  EXPECT_EQ(label->text, "step 0");
  EXPECT_EQ(ShownArrows(tutorial), std::vector<int>{0});

  // Two flags go up together, yet the index reaches 1 after the first frame and 2 only after the
  // second: one frame completes one step at most.
  Tut::isMoveAround = true;
  Tut::isBuildingBuilt = true;
  world.Step();
  EXPECT_EQ(tutorial.currentStepIndex, 1);
  EXPECT_EQ(ShownArrows(tutorial), std::vector<int>{1});
  world.Step();
  EXPECT_EQ(tutorial.currentStepIndex, 2);
  EXPECT_EQ(label->text, "step 2");

  // A writer and a director hired in the same frame.
  Tut::isWriterHired = true;
  Tut::isDirectorHired = true;
  // Only the writer's step completes here. The director's flag stays raised and is used up by the
  // next frame, taking the index from 3 to 4.
  world.Step();
  EXPECT_EQ(tutorial.currentStepIndex, 3);
  EXPECT_TRUE(tutorial.isWriterHiredDone);
  EXPECT_FALSE(tutorial.isDirectorHiredDone);
  world.Step();
  EXPECT_EQ(tutorial.currentStepIndex, 4);
  EXPECT_TRUE(tutorial.isDirectorHiredDone);
  EXPECT_EQ(ShownArrows(tutorial), std::vector<int>{4});
  world.Step(5);
  EXPECT_EQ(tutorial.currentStepIndex, 4) << "nothing moves without the actor step's flag";
}

TEST_F(StudioTutorialTest, TheLastStepAnnouncesThenShowsTheEndPanelAndStoresTheFlag) {
  TutorialManager& tutorial = Make();
  // Cleared first, so the 1 read at the end can only come from the tutorial's completion.
  PlayerPrefManager::SetIsTutorialPlayed(0);
  world.Step();
  // Each pass raises the flag of the current step and gives it one frame, so the last step
  // completes in the last pass.
  for (int i = 0; i < Tut::kStepCount; ++i) {
    Tut::StepFlag(i) = true;
    world.Step();
  }
  EXPECT_TRUE(tutorial.isCompleted());
  EXPECT_EQ(label->text, "Tutorial Completed!");
  EXPECT_FALSE(sidePanel->activeSelf());
  EXPECT_TRUE(ShownArrows(tutorial).empty());
  EXPECT_TRUE(world.log().Contains("return so"));
  // A value other than 500, put in after completion, shows that the cash is set once more when the
  // end panel opens.
  testsupport::SetCash(77);
  // The two advances bracket a delay of three seconds: at 2.9 nothing has happened yet, and at 3.1
  // the panel is open and the flag stored.
  world.Advance(2.9f);
  EXPECT_FALSE(endPanel->activeSelf());
  EXPECT_EQ(PlayerPrefManager::GetIsTutorialPlayed(), 0);
  world.Advance(0.2f);
  EXPECT_TRUE(endPanel->activeSelf());
  EXPECT_EQ(PlayerPrefManager::GetIsTutorialPlayed(), 1);
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(500.0f));
  EXPECT_TRUE(world.log().Contains("Tutorial Completed"));
}

TEST_F(StudioTutorialTest, AShorterListCompletesAfterItsLastStepAndIgnoresLaterFlags) {
  TutorialManager& tutorial = Make(3);
  world.Step();
  Tut::isMovieCreated = true;  // a later step's flag: ignored
  // With three steps, flags 0 to 2 are enough to complete the list. The flag raised above belongs
  // to a step the list doesn't have, so its done mark stays false.
  for (int i = 0; i < 3; ++i) {
    Tut::StepFlag(i) = true;
    world.Step();
  }
  EXPECT_TRUE(tutorial.isCompleted());
  EXPECT_FALSE(tutorial.isMovieCreatedDone);
  world.Advance(3.1f);
  EXPECT_TRUE(endPanel->activeSelf());
}

TEST_F(StudioTutorialTest, ResetStartsAgainFromTheFirstStep) {
  TutorialManager& tutorial = Make();
  world.Step();
  for (int i = 0; i < 3; ++i) {
    Tut::StepFlag(i) = true;
    world.Step();
  }
  // No frame runs between the reset and the checks, so the label and arrows must be put back by
  // the call itself. The static flags have to be cleared as well, or the following frames would
  // complete the first three steps again.
  tutorial.ResetTutorial();
  EXPECT_EQ(tutorial.currentStepIndex, 0);
  EXPECT_FALSE(Tut::isWriterHired.get());
  EXPECT_FALSE(tutorial.isMoveAroundDone);
  EXPECT_FALSE(tutorial.tutorialSteps[1].stepCompleted);
  EXPECT_EQ(label->text, "step 0");
  EXPECT_EQ(ShownArrows(tutorial), std::vector<int>{0});
}

TEST_F(StudioTutorialTest, SubscribersHearThePlayerInteract) {
  TutorialManager& tutorial = Make();
  int heard = 0;
  const int id = Tut::OnPlayerInteracted->AddListener([&heard] { ++heard; });
  tutorial.PlayerInteracted();
  Tut::OnPlayerInteracted->RemoveListener(id);
  // The listener has been removed by now, so this second call must leave the count at 1.
  tutorial.PlayerInteracted();
  EXPECT_EQ(heard, 1);
}

// The menu's studio choice follows the stored flag.
TEST(StudioChoice, LoadsTheTutorialSceneUntilItHasBeenPlayed) {
  const std::pair<int, const char*> cases[] = {{0, "Movie Set"}, {1, "Gameplay"}};
  for (auto [played, expected] : cases) {
    engine::testing::TestWorld world;
    // Empty scenes are registered under both names, so the menu has something to load and the test
    // depends on the chosen name alone.
    for (const char* name : {"Movie Set", "Gameplay"})
      engine::Runtime::RegisterScene(name, [](engine::Scene&) {});
    PlayerPrefManager::SetIsTutorialPlayed(played);
    auto& menu = world.scene().CreateObject("Modes").AddComponent<ModeSelectionManager>();
    menu.LoadMovieProductionMode();
    // The name is read only after two steps, which leaves the requested load time to take effect.
    world.Step(2);
    EXPECT_EQ(world.scene().name(), expected) << played;
  }
}

}  // namespace game::testing
