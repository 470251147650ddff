// The shoot as a new player meets it in the studio: the lot built by five
// laborers, one of each kind hired through the panel, then the shoot's
// screens in their order and the actor doing what the player picked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/anim/Mannequin.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WorldAnchor.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/movie/CameraRecorder.h"
#include "game/studio/movie/CinemaController.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/StaffManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/game/studio/movie/MovieKit.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

using engine::SceneObject;
using engine::testing::TestWorld;
namespace eui = engine::ui;

class ShootFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    TestWorld::Options options;
    options.scene = scenes::kStudioScene;
    world = std::make_unique<TestWorld>(options);
    world->Step(2);
  }

  bool Shown(const std::string& path) {
    SceneObject* o = world->scene().FindIncludingInactive(path);
    return o && o->activeInHierarchy();
  }
  bool Press(const std::string& path) {
    auto* button = eui::Find<eui::Button>(world->scene(), path);
    if (!button || !button->Press()) return false;
    world->Step();
    return true;
  }
  bool SoundStageBuilt() {
    auto* lot = world->scene().FindObjectOfType<BuildingManager>();
    return lot && !lot->buildings.empty() && lot->buildings.back()->isBuildingBuilt();
  }
  // The laborers build the lot (all of it first, unless told not to wait); a
  // writer, a director, an actor and a production team are hired through the
  // panel, as the objective asks.
  void StaffTheStudio(int laborers = 5, bool waitForTheLot = true) {
    ASSERT_TRUE(world->RunUntil([&] { return Shown("HUD/Hire Panel/Labor Hire Panel"); }, 5));
    for (int i = 0; i < laborers; ++i)
      ASSERT_TRUE(Press("HUD/Hire Panel/Labor Hire Panel/Hire")) << "laborer " << i;
    if (waitForTheLot) {
      ASSERT_TRUE(world->RunUntil([&] { return SoundStageBuilt(); }, 300)) << "the lot was not built";
    }
    for (const char* kind : {"writer", "director", "actor", "production team"}) {
      ASSERT_TRUE(world->RunUntil([&] { return Shown("HUD/Hire Panel/Staff Hire Panel"); }, 60))
          << "no panel for the " << kind;
      ASSERT_TRUE(Press("HUD/Hire Panel/Staff Hire Panel/Hire")) << kind;
    }
    world->Advance(1.0f);
  }
  SceneObject* Actor() {
    if (!CinemaActors::Instance || CinemaActors::Instance->characterCustomizations.empty()) return nullptr;
    auto* actor = CinemaActors::Instance->characterCustomizations.front().get();
    return actor ? &actor->object() : nullptr;
  }

  std::unique_ptr<TestWorld> world;
};

TEST_F(ShootFlowTest, HiringTheProductionTeamShowsOnlyTheOpenRecordButtonAndOpeningItBringsTheRecorder) {
  StaffTheStudio();
  EXPECT_TRUE(Shown("HUD/Cinema/Open Recorder"));
  for (const char* hidden : {"HUD/Cinema/Record Panel", "HUD/Cinema/Record Panel/Record",
                             "HUD/Cinema/Animation Panel", "HUD/Actor Customization"})
    EXPECT_FALSE(Shown(hidden)) << hidden << " before the recorder is opened";

  ASSERT_TRUE(Press("HUD/Cinema/Open Recorder"));
  for (const char* shown :
       {"HUD/Cinema/Record Panel", "HUD/Cinema/Record Panel/Record", "HUD/Cinema/Animation Panel"})
    EXPECT_TRUE(Shown(shown)) << shown;
  EXPECT_FALSE(Shown("HUD/Cinema/Open Recorder"));
  SceneObject* actor = Actor();
  ASSERT_NE(actor, nullptr);
  SceneObject* spot = world->scene().FindIncludingInactive("Performance Spot");
  ASSERT_NE(spot, nullptr);
  EXPECT_LT(glm::distance(actor->transform().position(), spot->transform().position()), 0.05f)
      << "the cast actor stands on the set";
}

// Staff can be hired while the lot is still going up; the shoot waits for its
// sound stage and the open-record button says why.
TEST_F(ShootFlowTest, TheOpenRecordButtonWaitsForTheSoundStage) {
  StaffTheStudio(1, false);
  ASSERT_FALSE(SoundStageBuilt()) << "one laborer is still building";
  ASSERT_TRUE(Shown("HUD/Cinema/Open Recorder"));
  auto label = [&] { return eui::Find<eui::Text>(world->scene(), "HUD/Cinema/Open Recorder/Text")->text; };
  EXPECT_EQ(label(), "Sound stage not built yet");
  EXPECT_FALSE(Press("HUD/Cinema/Open Recorder"));
  EXPECT_FALSE(Shown("HUD/Cinema/Record Panel"));
  // The building's popup waits while the movie camera is shown.
  EXPECT_TRUE(StudioHud::Instance->isProgressBarWanted());
  EXPECT_FALSE(Shown("HUD/Progress Popup"));

  ASSERT_TRUE(world->RunUntil([&] { return SoundStageBuilt(); }, 300));
  world->Step();
  EXPECT_EQ(label(), "Shoot the movie");
  ASSERT_TRUE(Press("HUD/Cinema/Open Recorder"));
  EXPECT_TRUE(Shown("HUD/Cinema/Record Panel"));
}

// Clicks meant for the panel that stood there a moment ago hire nobody: a
// press in a hire panel's first half second does nothing, and the panel's
// title says what it hires now. The building's popup keeps clear of the
// candidate in the middle of the view.
TEST_F(ShootFlowTest, AHirePanelTakesNoClickInItsFirstHalfSecondAndNamesWhatItHires) {
  ASSERT_TRUE(world->RunUntil([&] { return Shown("HUD/Hire Panel/Labor Hire Panel"); }, 5));
  ASSERT_TRUE(Press("HUD/Hire Panel/Labor Hire Panel/Hire"));
  const std::string panel = "HUD/Hire Panel/Staff Hire Panel";
  ASSERT_TRUE(world->RunUntil([&] { return Shown(panel); }, 60));
  auto title = [&] { return eui::Find<eui::Text>(world->scene(), panel + "/Title Band/Title")->text; };
  EXPECT_EQ(title(), "Hire a writer");
  auto objective = [] { return ObjectiveManager::Instance->currentState; };
  ASSERT_EQ(objective(), ObjectiveState::HireWriter);

  engine::ScriptedInput& mouse = *engine::Input::Current().scripted();
  const glm::vec2 hire =
      eui::Find<eui::Button>(world->scene(), panel + "/Hire")->GetComponent<eui::Widget>()->rect().center();
  mouse.ClickMouse(hire);
  world->Step(4);
  EXPECT_EQ(objective(), ObjectiveState::HireWriter) << "a click as the panel came up hired a writer";
  world->Advance(0.5f);
  mouse.ClickMouse(hire);
  world->Step(4);
  EXPECT_EQ(objective(), ObjectiveState::HireDirector);

  ASSERT_TRUE(world->RunUntil([&] { return Shown(panel); }, 20));
  EXPECT_EQ(title(), "Hire a director");
  // The first building is still going up: its popup is shown, clear of the
  // candidate's head and body.
  ASSERT_TRUE(Shown("HUD/Progress Popup"));
  const eui::Rect popup = world->scene().Find("HUD/Progress Popup")->GetComponent<eui::Widget>()->rect();
  engine::SceneObject* candidate = CharacterSelectionManager::Instance->presentedCharacter();
  ASSERT_NE(candidate, nullptr);
  for (float height : {0.3f, 1.0f, 1.7f}) {
    const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(candidate->transform().position() +
                                                                    glm::vec3(0, height, 0));
    EXPECT_FALSE(popup.Contains({at.x, at.y})) << "the popup covers the candidate at " << height << " m";
  }
}

// A saved movie can be watched from the lot, before any shoot: "My movies"
// opens the list over the lot and closing it leaves the lot as it was.
TEST_F(ShootFlowTest, MyMoviesOnTheHudOpensTheListFromTheLot) {
  ASSERT_TRUE(world->RunUntil([&] { return Shown("HUD/Hire Panel/Labor Hire Panel"); }, 5));
  world->Advance(1.1f);
  EXPECT_FALSE(Shown("HUD/My Movies")) << "no movie saved yet";
  MakeMovie("Movie_1.mp4", 1.0, 10);
  world->Advance(1.1f);
  ASSERT_TRUE(Shown("HUD/My Movies"));
  const std::string view = StudioHud::Instance->currentCam->object().name;

  ASSERT_TRUE(Press("HUD/My Movies"));
  EXPECT_TRUE(Shown("HUD/Cinema/Video List"));
  EXPECT_FALSE(Shown("HUD/My Movies"));
  EXPECT_FALSE(Shown("HUD/Cinema/Open Recorder"));
  ASSERT_TRUE(
      world->RunUntil([&] { return Shown("HUD/Cinema/Video List/Window/Rows/Content/Video Row"); }, 5));
  ASSERT_TRUE(Press("HUD/Cinema/Video List/Window/Close"));
  EXPECT_FALSE(Shown("HUD/Cinema"));
  EXPECT_TRUE(Shown("HUD/Objective"));
  EXPECT_TRUE(Shown("HUD/Hire Panel/Labor Hire Panel"));
  EXPECT_EQ(StudioHud::Instance->currentCam->object().name, view);
  world->Step();
  EXPECT_TRUE(Shown("HUD/My Movies"));
}

// The hire panel folds away so that the lot can be seen, and back; the
// candidate stays presented meanwhile.
TEST_F(ShootFlowTest, TheHirePanelFoldsAwayAndBackWithTheCandidateStillPresented) {
  ASSERT_TRUE(world->RunUntil([&] { return Shown("HUD/Hire Panel/Labor Hire Panel"); }, 5));
  world->Advance(0.5f);
  ASSERT_TRUE(Shown("HUD/Fold Hire Panel"));
  auto* panel = world->scene().Find("HUD/Hire Panel/Labor Hire Panel")->GetComponent<eui::Widget>();
  engine::SceneObject* presented = CharacterSelectionManager::Instance->presentedCharacter();
  ASSERT_TRUE(Press("HUD/Fold Hire Panel"));
  EXPECT_GE(panel->rect().y, static_cast<float>(engine::Screen::height())) << "folded below the view";
  EXPECT_EQ(eui::Find<eui::Text>(world->scene(), "HUD/Fold Hire Panel/Text")->text, "Show panel");
  EXPECT_EQ(CharacterSelectionManager::Instance->presentedCharacter(), presented);
  ASSERT_TRUE(Press("HUD/Fold Hire Panel"));
  EXPECT_LT(panel->rect().y + panel->rect().height, static_cast<float>(engine::Screen::height()));
  ASSERT_TRUE(Press("HUD/Hire Panel/Labor Hire Panel/Hire")) << "the panel works again";
}

// The tutorial names the buildings; their signs say the names where the
// overhead camera sees them, and the sound stage's once it stands.
TEST_F(ShootFlowTest, TheSignsNameTheBuildingsInTheOverheadView) {
  // The laborers hired, the view is the lot's; the camera at its default pose,
  // where a finished building sends it back.
  ASSERT_TRUE(world->RunUntil([&] { return Shown("HUD/Hire Panel/Labor Hire Panel"); }, 5));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Press("HUD/Hire Panel/Labor Hire Panel/Hire"));
  StudioHud& hud = *StudioHud::Instance;
  ASSERT_TRUE(world->RunUntil([&] { return hud.currentCam.get() == hud.vPlayerCam.get(); }, 10));
  world->Advance(1.2f);
  hud.DefaultCameraTransform();
  world->Advance(1.2f);
  const float width = static_cast<float>(engine::Screen::width()),
              height = static_cast<float>(engine::Screen::height());
  for (const char* name : {"Writers' office", "Director's office", "Actors' trailer", "Production office"}) {
    SCOPED_TRACE(name);
    SceneObject* plate = world->scene().Find(std::string("Building Signs/") + name);
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->GetComponent<eui::WorldAnchor>()->isShown());
    EXPECT_EQ(eui::Find<eui::Text>(plate->transform(), "Text")->text, name);
    const eui::Rect r = plate->GetComponent<eui::Widget>()->rect();
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height)
        << r.x << " " << r.y;
  }
  SceneObject* stage = world->scene().Find("Building Signs/Sound stage");
  ASSERT_NE(stage, nullptr);
  EXPECT_FALSE(stage->GetComponent<eui::WorldAnchor>()->isShown()) << "not before the stage stands";
  ASSERT_TRUE(FinishSoundStage(*world));
  world->Step(2);
  EXPECT_TRUE(stage->GetComponent<eui::WorldAnchor>()->isShown());
}

// A fresh process has never opened the actor screen: the recorder alone
// must hand the actor to the actions, and each pick shows in the take.
TEST_F(ShootFlowTest, ThePickedActionIsWhatTheActorDoesInTheMiddleOfTheTake) {
  StaffTheStudio();
  ASSERT_TRUE(Press("HUD/Cinema/Open Recorder"));
  SceneObject* actor = Actor();
  ASSERT_NE(actor, nullptr);
  auto* animator = actor->GetComponent<engine::AnimationController>();
  auto* body = actor->GetComponent<engine::Mannequin>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(body, nullptr);
  const float standingHips = body->joint(engine::Joint::Hips)->position().y;

  world->log().Clear();
  ASSERT_TRUE(Press("HUD/Cinema/Animation Panel/Sit"));
  EXPECT_FALSE(world->log().Contains("Character Not Selected"));
  ASSERT_TRUE(Press("HUD/Cinema/Record Panel/Record"));
  CameraRecorder& recorder = *CinemaController::Instance->_cameraRecorder;
  ASSERT_TRUE(recorder.isRecording);
  ASSERT_TRUE(world->RunUntil([&] { return recorder.elapsed() >= recorder.recordingDuration / 2; }, 10));

  EXPECT_EQ(animator->currentState(), "Sit");
  EXPECT_EQ(animator->currentPose(), engine::PoseKind::Sit);
  EXPECT_LT(body->joint(engine::Joint::Hips)->position().y, standingHips - 0.2f) << "the hips are down";
  // And the movie camera has the actor in its picture.
  ASSERT_TRUE(recorder.targetCamera);
  const glm::vec3 seen =
      recorder.targetCamera->WorldToViewportPoint(actor->transform().position() + glm::vec3(0, 0.9f, 0));
  EXPECT_GT(seen.z, 0.0f);
  EXPECT_TRUE(seen.x > 0.1f && seen.x < 0.9f && seen.y > 0.1f && seen.y < 0.9f) << seen.x << ", " << seen.y;
}

// Walking is shown in place on the set: the legs swing from frame to frame.
TEST_F(ShootFlowTest, WalkSwingsTheActorsLegs) {
  StaffTheStudio();
  ASSERT_TRUE(Press("HUD/Cinema/Open Recorder"));
  SceneObject* actor = Actor();
  ASSERT_NE(actor, nullptr);
  auto* body = actor->GetComponent<engine::Mannequin>();
  ASSERT_TRUE(Press("HUD/Cinema/Animation Panel/Walk"));
  world->Advance(0.5f);
  EXPECT_EQ(actor->GetComponent<engine::AnimationController>()->currentPose(), engine::PoseKind::Walk);
  const glm::quat a = body->joint(engine::Joint::LeftUpperLeg)->localRotation();
  world->Advance(0.3f);
  const glm::quat b = body->joint(engine::Joint::LeftUpperLeg)->localRotation();
  EXPECT_LT(std::abs(glm::dot(a, b)), 0.999f) << "the leg did not move";
}

}  // namespace
}  // namespace game::testing
