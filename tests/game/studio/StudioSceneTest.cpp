/*
 * Runs the real studio scene from its first frames and plays it as a player would: laborers are
 * presented, browsed, hired, walk to their gates, build and leave. Clicks go through the hire
 * panel's buttons, and the results are read from the selection manager, the building manager, the
 * HUD and the laborers. Most tests first let 2.1 seconds pass, because the panel opens only after
 * the first laborer has been framed. The closing tests cover dragging a laborer and the scene's
 * music and banner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Text.h"
#include "game/shell/AudioManager.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/CameraController.h"
#include "game/studio/construction/Labor.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/staff/CharacterCustomization.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/Staff.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/support/TestWorld.h"

namespace scenes::testing {
namespace {

using engine::testing::TestWorld;
namespace eui = engine::ui;

// Click and Name append a child's name to this path, so renaming an object along it in the scene
// breaks them.
constexpr const char* kPanel = "HUD/Hire Panel/Labor Hire Panel";

class StudioSceneTest : public ::testing::Test {
 protected:
  // Scenes are registered first because the world is given its scene by name. The two steps let
  // the scene's objects come up before they are looked up, and a failed ASSERT here keeps the test
  // body from running.
  void SetUp() override {
    RegisterAll();
    TestWorld::Options options;
    options.scene = kStudioScene;
    world = std::make_unique<TestWorld>(options);
    world->Step(2);
    manager = world->scene().FindObjectOfType<game::BuildingManager>();
    selection = game::CharacterSelectionManager::Instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(selection, nullptr);
  }
  // The tag is searched afresh on each call, so the list shrinks as laborers leave the lot. A
  // stored result is a snapshot.
  std::vector<engine::SceneObject*> Laborers() { return world->scene().FindObjectsWithTag("Labor"); }
  // Invokes the button's handler directly, so a click works even while the panel is hidden; tests
  // that care check PanelShown themselves. A missing button fails the test but returns only from
  // this helper.
  void Click(const std::string& button) {
    auto* b = eui::Find<eui::Button>(world->scene(), std::string(kPanel) + "/" + button);
    ASSERT_NE(b, nullptr) << button;
    b->onClick.Invoke();
  }
  // A panel under an inactive parent counts as hidden, and so does one that is not found.
  bool PanelShown() {
    engine::SceneObject* panel = world->scene().Find(kPanel);
    return panel && panel->activeInHierarchy();
  }
  std::string Name() { return eui::Find<eui::Text>(world->scene(), std::string(kPanel) + "/Name")->text; }
  game::Building& building(int i) { return *manager->buildings[i]; }

  std::unique_ptr<TestWorld> world;
  game::BuildingManager* manager = nullptr;
  game::CharacterSelectionManager* selection = nullptr;
};

TEST_F(StudioSceneTest, FiveLaborersStandInARowAimedAtTheFirstBuilding) {
  ASSERT_EQ(manager->buildings.size(), 5u);
  const auto laborers = Laborers();
  ASSERT_EQ(laborers.size(), 5u);
  engine::SceneObject* spawn = world->scene().Find("Labor Spawn");
  // The row grows outwards from the spawn point, alternating sides along z: the fourth laborer
  // stands at -2 and the fifth at 2.
  const float offsets[] = {0, -1, 1, -2, 2};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const glm::vec3 d = laborers[i]->transform().position() - spawn->transform().position();
    EXPECT_NEAR(d.z, offsets[i], 1e-3f);
    EXPECT_NEAR(d.x, 0, 1e-3f);
    // Both are unit vectors, so a dot product of 1 means they face the same way.
    EXPECT_NEAR(glm::dot(laborers[i]->transform().forward(), spawn->transform().forward()), 1.0f, 1e-3f);
    EXPECT_EQ(laborers[i]->GetComponent<game::Labor>()->targetBuilding.get(), &building(0));
  }
}

TEST_F(StudioSceneTest, TheFirstLaborerIsFramedThenTheHirePanelOpensAndBrowsingWraps) {
  auto* hud = game::StudioHud::Instance;
  EXPECT_EQ(hud->currentCam.get(), selection->vCharacterCam.get());
  EXPECT_FALSE(PanelShown());
  world->Advance(2.1f);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Name(), selection->characterCustomizations[0]->GetFullName().value_or(""));
  EXPECT_FALSE(Name().empty());
  // Previous from index 0 wraps to 4, the last of five, and Next wraps back to 0.
  Click("Previous");
  EXPECT_EQ(selection->currentCharacterIndex, 4);
  Click("Next");
  EXPECT_EQ(selection->currentCharacterIndex, 0);
  // Reject only moves on. Four take the index from 0 to 4 and the fifth wraps it to 0, with all
  // five laborers still in the list.
  for (int i = 0; i < 4; ++i) Click("Reject");
  EXPECT_EQ(selection->currentCharacterIndex, 4);
  Click("Reject");
  EXPECT_EQ(selection->currentCharacterIndex, 0);
  EXPECT_EQ(selection->characters.size(), 5u);
  EXPECT_EQ(Name(), selection->characterCustomizations[0]->GetFullName().value_or(""));
  // A laborer rejected before can still be hired.
  engine::SceneObject* first = selection->characters[0].get();
  // Hiring takes the laborer out of the list, which shifts the others down, so its pointer was
  // fetched beforehand.
  Click("Hire");
  EXPECT_LT(glm::distance(first->GetComponent<engine::NavAgent>()->destination(),
                          building(0).gatePosition[0]->position()),
            0.2f);
  EXPECT_EQ(selection->characters.size(), 4u);
}

TEST_F(StudioSceneTest, RemovingTheLastPresentsTheNewLastAndRemovingTheOnlyOneGoesBackToTheGame) {
  world->Advance(2.1f);
  Click("Previous");
  ASSERT_EQ(selection->currentCharacterIndex, 4);
  // With index 4 removed, index 3 is the new last and must be the one presented.
  engine::SceneObject* fourth = selection->characters[3].get();
  selection->RemoveCharacter();
  EXPECT_EQ(selection->characters.size(), 4u);
  EXPECT_EQ(selection->presentedCharacter(), fourth);
  // Asking for the name again has to give the one on the panel, so a name once made must stay with
  // its character.
  EXPECT_EQ(Name(), fourth->GetComponent<game::CharacterCustomization>()->GenerateAndGetName());
  while (selection->characters.size() > 1) selection->RemoveCharacter();
  // One candidate left is enough to keep the panel open. Removing that one closes it and hands the
  // view back to the player camera.
  EXPECT_TRUE(PanelShown());
  selection->RemoveCharacter();
  EXPECT_FALSE(PanelShown());
  auto* hud = game::StudioHud::Instance;
  EXPECT_EQ(hud->currentCam.get(), hud->vPlayerCam.get());
  EXPECT_TRUE(hud->vPlayerCam->enabled());
  EXPECT_FALSE(selection->vCharacterCam->enabled());
  // An empty list takes no more removals or browsing.
  selection->RemoveCharacter();
  selection->NextCharacter();
  EXPECT_EQ(selection->presentedCharacter(), nullptr);
}

TEST_F(StudioSceneTest, ALaborerStandingStillFiresNothingAndItsWalkStartsOnce) {
  world->Advance(2.1f);
  engine::SceneObject* laborer = Laborers()[0];
  auto* animator = laborer->GetComponent<engine::AnimationController>();
  ASSERT_NE(animator, nullptr);
  auto fired = [&](const char* name) {
    const auto& all = animator->firedTriggers();
    return std::count(all.begin(), all.end(), name);
  };
  // Triggers fired while the scene was coming up are dropped, so the next second shows only what
  // standing still causes.
  animator->ClearRecords();
  world->Advance(1.0f);
  EXPECT_TRUE(animator->firedTriggers().empty());
  Click("Hire");
  // By the time the hammering starts the whole walk is on record, so a second "Walk" from a stop
  // on the way would show in the count.
  ASSERT_TRUE(world->RunUntil([&] { return fired("Hammer") > 0; }, 30));
  // No flicker between walk and idle on the way; it idles on arrival, then hammers.
  EXPECT_EQ(fired("Walk"), 1);
  EXPECT_EQ(animator->firedTriggers().back(), "Hammer");
}

TEST_F(StudioSceneTest, LaborersLeftUnhiredLeaveTheSelectionWhenTheWritersCome) {
  world->Advance(2.1f);
  Click("Hire");
  Click("Hire");
  ASSERT_EQ(selection->characters.size(), 3u);
  ASSERT_TRUE(PanelShown());
  // The event is raised by hand, with nothing built, so the writers come while three laborers are
  // still up for hire.
  building(0).OnBuildingComplete.Invoke();
  EXPECT_FALSE(PanelShown());
  // Three laborers have given way to three writers, so the size alone would not show the change;
  // the loop checks who they are.
  ASSERT_EQ(selection->characters.size(), 3u);
  for (const auto& c : selection->characters) {
    auto* staff = c->GetComponent<game::Staff>();
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->staffType, game::StaffType::Writer);
  }
  // The laborers stay on the lot, just not up for hire any more.
  EXPECT_EQ(Laborers().size(), 5u);
  EXPECT_EQ(selection->presentedCharacter(), selection->characters[0].get());
}

// Construction starting hands out no gate twice: the gates below stay taken.
TEST_F(StudioSceneTest, HiresTakeTheGatesInOrderAlsoOnceConstructionHasStarted) {
  world->Advance(2.1f);
  const auto laborers = Laborers();
  auto destination = [&](int i) { return laborers[i]->GetComponent<engine::NavAgent>()->destination(); };
  auto gate = [&](int g) { return building(0).gatePosition[g]->position(); };
  Click("Hire");
  Click("Hire");
  EXPECT_LT(glm::distance(destination(0), gate(0)), 0.2f);
  EXPECT_LT(glm::distance(destination(1), gate(1)), 0.2f);
  // Two laborers are enough to start the work, which leaves gates free for hires made afterwards.
  // The third must get gate 2 and not start again from gate 0.
  ASSERT_TRUE(world->RunUntil([&] { return building(0).isConstructing(); }, 30));
  Click("Hire");
  EXPECT_LT(glm::distance(destination(2), gate(2)), 0.2f);
}

TEST_F(StudioSceneTest, FiveHiredLaborersBuildEveryBuildingInOrderAndLeaveTheLot) {
  // Indexes are noted as the events fire, so the comparison below checks both the order and that
  // no building completes twice.
  std::vector<int> completed;
  for (int i = 0; i < 5; ++i)
    building(i).OnBuildingComplete.AddListener([&completed, i] { completed.push_back(i); });
  world->Advance(2.1f);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // The panel must still be up before each of the five hires and closes only after the last.
    ASSERT_TRUE(PanelShown());
    Click("Hire");
    world->Advance(0.5f);
  }
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(selection->characters.empty());
  EXPECT_EQ(game::StudioHud::Instance->currentCam.get(), game::StudioHud::Instance->vPlayerCam.get());
  // Laborers lose their place on the lot only after the last building, so an empty list marks the
  // end of the whole run. The 300 seconds cover all five buildings.
  ASSERT_TRUE(world->RunUntil([&] { return Laborers().empty(); }, 300));
  EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 3, 4}));
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(building(i).isBuildingBuilt());
    EXPECT_TRUE(building(i).stageObjects[2]->activeSelf());
  }
  // With nothing left to build, the manager keeps pointing at the last building.
  EXPECT_EQ(manager->currentBuilding(), &building(4));
  EXPECT_EQ(world->log().CountAtLevel(engine::LogLevel::Error), 0);
}

TEST_F(StudioSceneTest, DraggingALaborerMovesItAndHoldsTheCameraStill) {
  world->Advance(2.1f);
  engine::SceneObject* laborer = Laborers()[0];
  auto* controller = world->scene().FindObjectOfType<game::CameraController>();
  const glm::vec3 camera = controller->transform().position();
  const glm::vec3 from = laborer->transform().position();
  // Aims 0.9 m above the laborer's position so that the press lands on its body and not at its
  // feet.
  const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(from + glm::vec3(0, 0.9f, 0));
  auto& input = *engine::Input::Current().scripted();
  input.Drag({screen.x, screen.y}, {screen.x + 120, screen.y}, 0.5f);
  // At 0.3 s the half-second drag is still going and panning is off; at 0.7 s the finger is up and
  // panning is back.
  world->Advance(0.3f);
  EXPECT_FALSE(controller->canPan);
  world->Advance(0.4f);
  EXPECT_TRUE(controller->canPan);
  EXPECT_GT(glm::distance(laborer->transform().position(), from), 0.3f);
  EXPECT_NEAR(laborer->transform().position().y, from.y, 1e-3f);
  // Compared exactly: the same sideways drag on empty ground would pan the camera, so it must not
  // have moved at all.
  EXPECT_EQ(controller->transform().position(), camera);
}

TEST_F(StudioSceneTest, TheLotPlaysItsOwnMusicAndTheHudAsksForTheBanner) {
  auto& audio = world->runtime().Get<engine::AudioSystem>();
  ASSERT_NE(game::AudioManager::Instance, nullptr);
  EXPECT_EQ(game::AudioManager::Instance->backgroundMusic, audio.Clip("studioMusic"));
  // Without this, the check above would also hold if both names led to one and the same clip.
  EXPECT_NE(audio.Clip("studioMusic"), audio.Clip("music"));
  EXPECT_TRUE(audio.musicPlaying());
  EXPECT_EQ(audio.musicClip(), audio.Clip("studioMusic"));
  EXPECT_TRUE(world->log().Contains("Loading banner ad."));
}

}  // namespace
}  // namespace scenes::testing
