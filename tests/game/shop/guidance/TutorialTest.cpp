/*
 * Checks the shop tutorial from its first step to the panel at its end. The 14 steps wait for
 * flags on StoreTutorialManager, which tests the current step's flag once a frame, moves on by
 * one, and brings the card's text and the arrow along. The tests mostly raise the flags themselves
 * through Complete and CompleteUpTo, so a step takes one frame and no real trade. Other tests
 * cover what the card and arrow may hide, the cash at both ends, and what lasts through a reload,
 * a restart or a new run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Widget.h"
#include "game/shell/RestartScene.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/guidance/ArrowMover.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/ordering/OrderManager.h"
#include "tests/game/shop/PlayerDriver.h"
#include "tests/game/shop/guidance/GuidanceFixture.h"
#include "tests/support/Cash.h"
#include "tests/support/LayoutCheck.h"

namespace game::testing {

using Tut = StoreTutorialManager;

class TutorialTest : public GuidanceFixture {
 protected:
  // Sets step i's flag and runs the frame that completes it.
  void Complete(int step) {
    // If this is not the current step, the flag just stays up until its turn comes, and this frame
    // does not complete it.
    Tut::StepFlag(step) = true;
    world->Step();
  }
  // Starts at the current step, so it can be called again midway: with the index at 3,
  // CompleteUpTo(4) raises flags 3 and 4 over two frames and leaves the index at 5. When lastStep
  // is already behind, it does nothing.
  void CompleteUpTo(int lastStep) {
    for (int i = tutorial()->currentStepIndex; i <= lastStep; ++i) Complete(i);
  }
  // The arrow objects shown now, by name.
  std::vector<std::string> ShownArrows() {
    // Steps can share an arrow, as 3 and 6 both show "Arrow Shelf", so a name is kept once and the
    // result can be compared with a plain list.
    std::vector<std::string> names;
    for (auto& step : tutorial()->tutorialSteps)
      if (step.arrowPrefab && step.arrowPrefab->activeSelf() &&
          std::find(names.begin(), names.end(), step.arrowPrefab->name) == names.end())
        names.push_back(step.arrowPrefab->name);
    return names;
  }
};

TEST_F(TutorialTest, StepsFollowTheirFlagsOneAFrameWithTheArrowOverTheNextPlace) {
  OpenShop();
  world->Step();
  ASSERT_NE(tutorial(), nullptr);
  ASSERT_EQ(tutorial()->tutorialSteps.size(), 14u);
  EXPECT_TRUE(Shown("HUD/Gameplay/Tutorial"));
  EXPECT_EQ(TutorialText(), tutorial()->tutorialSteps[0].objectiveText);
  EXPECT_TRUE(ShownArrows().empty()) << "looking around has no place";

  // Flags of later steps set early wait for their turn, one step per frame.
  Tut::isLookAround = true;
  // Three flags are up at once, yet the index goes 1, 2, 3 over the next three frames, which shows
  // that a frame never completes more than one step.
  Tut::isMoveAround = true;
  Tut::isTakeBox = true;
  world->Step();
  EXPECT_EQ(tutorial()->currentStepIndex, 1);
  EXPECT_EQ(ShownArrows(), std::vector<std::string>{"Arrow Delivery"});
  world->Step();
  EXPECT_EQ(tutorial()->currentStepIndex, 2);
  world->Step();
  EXPECT_EQ(tutorial()->currentStepIndex, 3);
  EXPECT_EQ(TutorialText(), tutorial()->tutorialSteps[3].objectiveText);
  // The caption counts from 1, so index 3 reads as 4.
  EXPECT_EQ(TextAt("HUD/Gameplay/Tutorial/Caption"), "TUTORIAL  4 / 14");
  EXPECT_EQ(ShownArrows(), std::vector<std::string>{"Arrow Shelf"});
  EXPECT_TRUE(tutorial()->tutorialSteps[2].stepCompleted);
  EXPECT_TRUE(tutorial()->isTakeBoxDone);
  // Flag 3 is still down, so extra frames must change nothing.
  world->Step(5);
  EXPECT_EQ(tutorial()->currentStepIndex, 3) << "nothing moves without the flag";

  // After each step, the arrow of the next one; throwing and opening happen anywhere.
  const std::pair<int, std::vector<std::string>> arrows[] = {{3, {}},
                                                             {4, {"Arrow Shelf Price"}},
                                                             {5, {"Arrow Shelf"}},
                                                             {6, {}},
                                                             {7, {"Arrow Table Slot"}},
                                                             {8, {"Arrow Card Price"}},
                                                             {9, {"Arrow Door"}},
                                                             {10, {"Arrow Counter"}},
                                                             {11, {}},
                                                             {12, {"Arrow Laptop"}},
                                                             {13, {}}};
  // The index is 3 on entering, and CompleteUpTo resumes from there, so each row completes exactly
  // one step. The first row completes step 3 and looks at what step 4 shows, and the last one ends
  // the tutorial.
  for (const auto& [afterStep, shown] : arrows) {
    CompleteUpTo(afterStep);
    EXPECT_EQ(ShownArrows(), shown) << "after step " << afterStep;
  }
}

TEST_F(TutorialTest, TheArrowsStandOverTheirPlaces) {
  OpenShop();
  world->Step();
  const std::pair<const char*, const char*> places[] = {{"Arrow Delivery", "Delivery Point"},
                                                        {"Arrow Shelf", "Rack 1/Shelf 2"},
                                                        {"Arrow Shelf Price", "Rack 1/Shelf 2/Price Tag"},
                                                        {"Arrow Table Slot", "Display Table 1/Slot 1"},
                                                        {"Arrow Door", "Door/Sign Plate"},
                                                        {"Arrow Counter", "Counter"},
                                                        {"Arrow Laptop", "Desk/Laptop"}};
  for (auto [arrow, place] : places) {
    // No arrow is shown at step 0, but Find also reaches inactive objects, so their places can be
    // checked without playing through the steps.
    engine::SceneObject* a = Find(arrow);
    engine::SceneObject* p = Find(place);
    ASSERT_NE(a, nullptr) << arrow;
    ASSERT_NE(p, nullptr) << place;
    // Used twice: its length keeps the arrow within 2 units of the place, and its direction is
    // compared with the arrow's forward. A dot product of 0.7 allows a lean of about 45 degrees.
    const glm::vec3 toPlace = p->transform().position() - a->transform().position();
    EXPECT_LT(glm::length(toPlace), 2.0f) << arrow;
    // Its tip points at the place.
    EXPECT_GT(glm::dot(glm::normalize(toPlace), a->transform().forward()), 0.7f) << arrow;
  }
}

// Where a step's place is high in the view (the upper shelves while stocking,
// the door sign, the faces of customers at the counter), the player standing
// there as a player does sees it clear of the tutorial card and of the step's
// arrow, at 16:9 and at 4:3, wherever the arrow floats.
TEST_F(TutorialTest, TheCardAndTheArrowStandClearOfWhatTheStepIsAbout) {
  OpenShop();
  world->Step();
  // Gives two sample points above every "Pack Point" child of a shelf, in world space, so both
  // heights have to stay in view.
  auto points = [&](const char* shelfPath) {
    std::vector<glm::vec3> out;
    for (engine::Transform* t : Find(shelfPath)->transform().children())
      if (t->object().name == "Pack Point")
        for (float up : {0.06f, 0.14f}) out.push_back(t->position() + glm::vec3(0, up, 0));
    return out;
  };
  std::vector<glm::vec3> upperShelves = points("Rack 1/Shelf 3");
  for (glm::vec3 p : points("Rack 1/Shelf 4")) upperShelves.push_back(p);
  const glm::vec3 sign = Find("Door/Sign Plate")->transform().position();
  // Nine points in a 3 by 3 grid around the sign's middle, 0.8 wide and 0.3 high, so that covering
  // just an edge is noticed too.
  std::vector<glm::vec3> signFace;
  for (float x : {-0.4f, 0.0f, 0.4f})
    for (float y : {-0.15f, 0.0f, 0.15f}) signFace.push_back(sign + glm::vec3(x, y, 0));
  const glm::vec3 spot = Find("Counter/Queue/Queue Spot 0")->transform().position();
  // Nine points 1.5 to 1.7 above the first queue spot, spread along z, stand in for a face, so no
  // customer has to be sent to the counter.
  std::vector<glm::vec3> faces;
  for (float y : {1.5f, 1.6f, 1.7f})
    for (float z : {-0.12f, 0.0f, 0.12f}) faces.push_back(spot + glm::vec3(0, y, z));
  auto* counter = scene().FindObjectOfType<CounterManager>(true);
  ASSERT_NE(counter, nullptr);
  const glm::vec3 shelfAt = Find("Rack 1/Shelf 2")->transform().position() + glm::vec3(0, 0.2f, 0);

  // The rows must stay in rising order of step, because the loop moves the tutorial forward and
  // has no way back. Step 3 comes twice, seen from 1.6 and from 2.4 away.
  const struct {
    int step;
    std::function<void()> standThere;
    std::vector<glm::vec3> watched;
  } cases[] = {
      {3, [&] { StandBefore(*world, shelfAt, shelfAt + glm::vec3(0, 0, 1.6f)); }, upperShelves},
      {3, [&] { StandBefore(*world, shelfAt, shelfAt + glm::vec3(0, 0, 2.4f)); }, upperShelves},
      {10, [&] { StandBefore(*world, sign, sign + glm::vec3(0, -0.6f, -2.0f)); }, signFace},
      {12,
       [&] {
         // Takes the seat directly instead of walking up to the counter; the two frames that
         // follow let the view change before anything is measured.
         counter->Interact();
         world->Step(2);
       },
       faces},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step);
    // Completing the step before c.step makes c.step the current one. The second row for step 3
    // finds the index already there and skips this.
    if (tutorial()->currentStepIndex < c.step) CompleteUpTo(c.step - 1);
    ASSERT_EQ(tutorial()->currentStepIndex, c.step);
    c.standThere();
    const engine::Ref<engine::SceneObject> arrow = tutorial()->tutorialSteps[c.step].arrowPrefab;
    for (const engine::testing::WindowSize size : {engine::testing::WindowSize{1280, 720}, {960, 720}}) {
      engine::Screen::SetSize(size.width, size.height);
      // Eight looks 0.15 seconds apart cover 1.2 seconds for each window size, which catches the
      // arrow at different points of its float.
      for (int moment = 0; moment < 8; ++moment) {
        world->Advance(0.15f);
        // Fetched afresh each time, because the main camera is another one when the player sits at
        // the counter.
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const engine::ui::Rect card =
            Find("HUD/Gameplay/Tutorial")->GetComponent<engine::ui::Widget>()->rect();
        ASSERT_TRUE(Shown("HUD/Gameplay/Tutorial"));
        // The arrow as a line from its tail to its tip on the screen.
        glm::vec2 tail{-1e6f}, tip{-1e6f};
        engine::SceneObject* shaft = arrow ? Find((arrow->name + "/Shaft").c_str()) : nullptr;
        if (arrow && arrow->activeInHierarchy() && shaft && shaft->activeInHierarchy()) {
          tail = glm::vec2(camera->WorldToScreenPoint(arrow->transform().TransformPoint({0, 0, 0.45f})));
          tip = glm::vec2(camera->WorldToScreenPoint(arrow->transform().TransformPoint({0, 0, -0.3f})));
        }
        for (const glm::vec3& p : c.watched) {
          const glm::vec3 s = camera->WorldToScreenPoint(p);
          // A point behind the camera or outside the window cannot be covered, and its screen
          // position would mean nothing, so it is left out.
          if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > size.width || s.y > size.height) continue;
          EXPECT_FALSE(s.x > card.x && s.x < card.x + card.width && s.y > card.y &&
                       s.y < card.y + card.height)
              << size.width << "x" << size.height << ": the card covers " << s.x << "," << s.y;
          const glm::vec2 q(s);
          const glm::vec2 d = tip - tail;
          // Finds the nearest point of the arrow's line to q, as a share of the way from tail to
          // tip. For a tail at (100,100), a tip at (100,200) and q at (140,150), the share is 5000
          // / 10000 = 0.5, the nearest point is (100,150) and the distance 40 passes the limit of
          // 30. The clamp keeps the point between the ends, and the max avoids dividing by zero
          // when both ends fall together.
          const float along = glm::clamp(glm::dot(q - tail, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
          EXPECT_GT(glm::distance(q, tail + along * d), 30.0f)
              << size.width << "x" << size.height << ": the arrow covers " << s.x << "," << s.y;
        }
      }
    }
    // The last size tried was 960x720; this puts the wide one back before the next case takes up
    // its stand.
    engine::Screen::SetSize(1280, 720);
  }
}

TEST_F(TutorialTest, CashIsFiveHundredAtTheStartAndAgainAtTheEnd) {
  // The 730 is there to be replaced: the first start sets the cash to 500 and does not add to it.
  OpenShop(730);
  world->Step();
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(500));
  EXPECT_EQ(TextAt("HUD/Gameplay/Cash/Amount"), "500");

  // These leave 500 - 120 + 42.5 = 422.5, so the 500 checked at the end has to come from the
  // tutorial's finish and not from untouched cash.
  game::CashLedger::Take(testsupport::Dollars(120), game::CashReason::Order);  // an order
  game::CashLedger::Add(testsupport::Dollars(42.5f), game::CashReason::Sale);  // a sale
  CompleteUpTo(13);
  EXPECT_EQ(TutorialText(), "Tutorial Completed!");
  EXPECT_FALSE(Shown("HUD/Tutorial Complete"));
  // The completion is not stored yet at this point; it goes in together with the panel, after the
  // wait.
  EXPECT_EQ(PlayerPrefManager::GetIsShopTutorialPlayed(), 0);
  EXPECT_TRUE(world->log().Contains("return so")) << "the last step has no next arrow";

  // Checks at 2.9 and 3.1 seconds pin the panel's delay to about 3 seconds.
  world->Advance(2.9f);
  EXPECT_FALSE(Shown("HUD/Tutorial Complete"));
  world->Advance(0.2f);
  EXPECT_TRUE(Shown("HUD/Tutorial Complete"));
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(500));
  EXPECT_EQ(TextAt("HUD/Gameplay/Cash/Amount"), "500");
  EXPECT_EQ(PlayerPrefManager::GetIsShopTutorialPlayed(), 1);
  EXPECT_EQ(world->log().Count("Tutorial Completed"), 1);

  // Back to playing: the panel and the tutorial card go.
  auto* keep =
      engine::ui::Find<engine::ui::Button>(Find("HUD/Tutorial Complete")->transform(), "Window/Keep Playing");
  ASSERT_NE(keep, nullptr);
  ASSERT_TRUE(keep->Press());
  world->Step();
  EXPECT_FALSE(Shown("HUD/Tutorial Complete"));
  EXPECT_FALSE(Shown("HUD/Gameplay/Tutorial"));
}

// The shop is kept between runs: a tutorial that gave 500 on every run until
// done would pay back all the stock bought meanwhile.
TEST_F(TutorialTest, OnlyTheFirstStartGivesFiveHundredALaterRunGoesOnWithWhatIsLeft) {
  const std::filesystem::path folder = engine::testing::MakeTempFolder("pp-tutorial-cash");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // The old world has to go before the next is built, since make_unique would otherwise
    // construct the second while the first still exists.
    world.reset();
    engine::testing::TestWorld::Options options;
    // Both runs share this folder, which is how the second finds the cash and the order of the
    // first.
    options.dataDir = folder;
    world = std::make_unique<engine::testing::TestWorld>(options);
    // The second run sets no cash, so whatever it shows was stored by the first.
    if (run == 0) testsupport::SetCash(730);
    ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
    world->Step(2);
    ASSERT_NE(tutorial(), nullptr) << "the tutorial runs until it is done";
    EXPECT_EQ(tutorial()->currentStepIndex, 0);
    OrderManager& orders = *OrderManager::Instance;
    if (run == 0) {
      EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(500));
      orders.AddItemToCart(orders.availableItems[0], 0);
      orders.PlaceOrder();
      world->Step();
      ASSERT_TRUE(orders.isOrderPlaced);
      ASSERT_LT(PlayerPrefManager::GetCash(), testsupport::Dollars(500));
    } else {
      // One box was ordered in the first run, so the stored cash is 500 less its price. A second
      // gift would show as a full 500 here.
      EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(500) - BoxPrice(orders.availableItems[0]))
          << "the order kept on its way is still paid for";
      EXPECT_TRUE(orders.isOrderPlaced);
    }
  }
  // The world is closed before its folder is deleted.
  world.reset();
  std::error_code ec;
  // With an error code passed in, a folder that cannot be removed does not throw and fail the
  // test.
  std::filesystem::remove_all(folder, ec);
}

TEST_F(TutorialTest, AStoredCompletionShowsNoTutorialAndLeavesTheCash) {
  OpenShop(730, 1);
  world->Step(2);
  EXPECT_EQ(tutorial(), nullptr);
  EXPECT_EQ(scene().FindIncludingInactive("Store Tutorial"), nullptr);
  EXPECT_FALSE(Shown("HUD/Gameplay/Tutorial"));
  for (const char* arrow : {"Arrow Delivery", "Arrow Shelf", "Arrow Door", "Arrow Laptop"})
    EXPECT_FALSE(Shown(arrow)) << arrow;
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(730));
  // Other parts' reports go nowhere.
  Tut::isLookAround = true;
  // The flag can still be raised when no tutorial manager exists; the frame must pass without
  // trouble and the objective line must stay as it was.
  world->Step();
  EXPECT_EQ(Objective(), "Pick up the box.");
}

TEST_F(TutorialTest, StepTenCompletesAtOnceForAShopOpenedEarlierButNotOneClosedAgain) {
  for (bool closedAgain : {false, true}) {
    OpenShop();
    world->Step();
    Tut::isShopOpen = true;  // opened at the door before its step
    // Lowered again before any frame has run, so the manager never sees the flag up when step 10
    // is reached.
    if (closedAgain) Tut::isShopOpen = false;
    CompleteUpTo(9);
    // CompleteUpTo(9) leaves the index at 10 without raising flag 10. This extra frame then moves
    // to 11 if the early opening still stands, and stays at 10 if the shop was closed again.
    world->Step();
    EXPECT_EQ(tutorial()->currentStepIndex, closedAgain ? 10 : 11) << (closedAgain ? "closed again" : "open");
  }
}

TEST_F(TutorialTest, TheTutorialOutlivesAReloadAndShowsItsStepInTheNewScene) {
  OpenShop();
  world->Step();
  // Kept to compare after the load: the same object has to carry on, not a new one at the same
  // step.
  StoreTutorialManager* running = tutorial();
  CompleteUpTo(4);
  ASSERT_EQ(running->currentStepIndex, 5);
  ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
  world->Step();
  EXPECT_EQ(tutorial(), running);
  // The search includes inactive objects, so the reloaded scene may not leave a second manager
  // behind, even a switched-off one.
  EXPECT_EQ(scene().FindObjectsOfType<StoreTutorialManager>(true).size(), 1u);
  // The text is read from the new scene's HUD, so the surviving manager must have found the new
  // card and not kept writing to the old one.
  EXPECT_EQ(TutorialText(), running->tutorialSteps[5].objectiveText);
  EXPECT_TRUE(Shown("HUD/Gameplay/Tutorial"));
  EXPECT_TRUE(Shown("Arrow Shelf Price"));
  // The steps still have to move on after the reload, not just be displayed.
  Complete(5);
  EXPECT_EQ(running->currentStepIndex, 6);
  EXPECT_TRUE(Shown("Arrow Shelf"));
}

TEST_F(TutorialTest, RestartingResetsTheStepsButKeepsTheCustomersServed) {
  OpenShop();
  world->Step();
  CompleteUpTo(11);
  // One customer is fewer than the two that step 12 needs, so the tutorial stays there and the
  // restart happens midway.
  Tut::TotalCustomerServed = 1;
  // Raised ahead of its step, so that the restart has a waiting flag to clear.
  Tut::isOrderPlaced = true;
  auto& restart = scene().CreateObject("Restart").AddComponent<RestartScene>();
  // Gives the new component a frame in the scene before it is used.
  world->Step();
  restart.RestartThisScene();
  world->Step(2);
  ASSERT_NE(tutorial(), nullptr);
  EXPECT_EQ(tutorial()->currentStepIndex, 0);
  EXPECT_EQ(TutorialText(), tutorial()->tutorialSteps[0].objectiveText);
  EXPECT_FALSE(Tut::isOrderPlaced.get());
  EXPECT_FALSE(tutorial()->isTakeBoxDone);
  EXPECT_FALSE(tutorial()->tutorialSteps[2].stepCompleted);
  // The restart lowers the step flags and marks but leaves this count, so a customer served
  // earlier still counts towards step 12.
  EXPECT_EQ(Tut::TotalCustomerServed.get(), 1);
}

TEST_F(TutorialTest, ACompletedTutorialDoesNotStartAgainOnRestart) {
  OpenShop();
  world->Step();
  CompleteUpTo(13);
  // Goes past the 3 second delay, because the completion is not stored until then.
  world->Advance(3.1f);
  ASSERT_EQ(PlayerPrefManager::GetIsShopTutorialPlayed(), 1);
  // Calling the reset directly checks that a finished tutorial ignores it; the load further down
  // checks the same for a fresh scene.
  tutorial()->ResetTutorial();
  world->Step();
  EXPECT_TRUE(tutorial()->isCompleted());
  ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
  world->Step();
  EXPECT_FALSE(Shown("HUD/Gameplay/Tutorial"));
}

TEST_F(TutorialTest, AFingerOnTheScreenSwitchesTheStepsToTheOnScreenButtons) {
  OpenShop();
  world->Step();
  // Leaves step 2 current, whose two texts name different controls: F on the keyboard and the Pick
  // button on the screen.
  CompleteUpTo(1);
  const TutorialStep& step = tutorial()->tutorialSteps[2];
  EXPECT_EQ(TutorialText(), step.objectiveText);
  EXPECT_NE(step.objectiveText.find("press F"), std::string::npos);
  // A mouse click is not a touch.
  engine::Input::Current().scripted()->ClickMouse({200, 200});
  // Gives the click time to be handled, so an unchanged text means that it was ignored and not
  // that it was still waiting.
  world->Step(3);
  EXPECT_EQ(TutorialText(), step.objectiveText);
  engine::Input::Current().scripted()->Tap({200, 200});
  world->Step(3);
  EXPECT_EQ(TutorialText(), step.touchObjectiveText);
  EXPECT_NE(step.touchObjectiveText.find("tap Pick"), std::string::npos);
}

TEST_F(TutorialTest, LookingAndWalkingAreReadFromTheControls) {
  OpenShop();
  world->Step();
  auto& script = *engine::Input::Current().scripted();
  // Walking comes first on purpose. The axis is held for just a moment, but the flag it raises
  // stays up for step 1.
  script.SetAxis("Vertical", 1.0f, 0.1f);
  world->Step(3);
  EXPECT_FALSE(Tut::isLookAround.get());
  EXPECT_TRUE(Tut::isMoveAround.get());
  EXPECT_EQ(tutorial()->currentStepIndex, 0) << "walking waits for looking";
  script.SetAxis("Mouse X", 0.5f);
  world->Step(3);
  // Looking completes step 0, and the walking flag already waiting completes step 1 a frame later,
  // so three frames are enough to reach 2.
  EXPECT_EQ(tutorial()->currentStepIndex, 2);
}

TEST_F(TutorialTest, ArrowsFloatBackAndForthAlongTheirForward) {
  // The fixture's own world is not made in this test, so this is still the only one.
  engine::testing::TestWorld bare;
  engine::SceneObject& arrow = bare.scene().CreateObject("Arrow");
  arrow.transform().SetPosition({1, 2, 3});
  arrow.transform().SetEulerAngles({-90, 0, 0});  // forward is down
  auto& mover = arrow.AddComponent<ArrowMover>();
  mover.moveDistance = 0.5f;
  mover.moveDuration = 1.0f;
  bare.Step();
  EXPECT_NEAR(mover.originalPosition.y, 2.0f, 1e-4f);
  // Forward is down and the start height 2, so a move of 0.5 ends at 1.5 after one second, passing
  // 1.75 halfway. From then on the arrow swings between both ends, 0.5 to either side of the
  // start: up to 2.5 at 2 seconds and down to 1.5 again at 3.
  const std::pair<float, float> heights[] = {{0.5f, 1.75f}, {1.0f, 1.5f}, {2.0f, 2.5f}, {3.0f, 1.5f}};
  float elapsed = 0;
  for (auto [at, y] : heights) {
    // The table holds times since the start, while Advance takes a length of time, hence the
    // difference.
    bare.Advance(at - elapsed);
    elapsed = at;
    EXPECT_NEAR(arrow.transform().position().y, y, 0.05f) << "at " << at << " s";
    EXPECT_NEAR(arrow.transform().position().x, 1.0f, 1e-3f);
  }
}

}  // namespace game::testing
