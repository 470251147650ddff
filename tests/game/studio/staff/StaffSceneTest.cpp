/*
 * Runs the whole studio scene and plays the hiring of staff through it: a spawner brings a row of
 * candidates, the camera flies to one, the hire panel opens, and Hire or Reject decides. The
 * fixture loads the scene, keeps pointers to its managers and clears away the laborers. Most tests
 * then spawn a row, wait in AwaitPanel(), press a button or drag with scripted touches, and read
 * the outcome from the managers, the objective and the panel texts. Time passes only when a test
 * advances the world, so the order and length of those advances are part of each check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Text.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/CameraController.h"
#include "game/studio/construction/DragToDropOn.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/Staff.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffRoomManager.h"
#include "game/studio/staff/StaffSpawner.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/support/Cash.h"
#include "tests/support/TestWorld.h"

namespace scenes::testing {
namespace {

using engine::testing::TestWorld;
using game::StaffType;
namespace eui = engine::ui;

// Path prefix shared by the helpers: Line("Name") reads the text at "HUD/Hire Panel/Staff Hire
// Panel/Name".
constexpr const char* kPanel = "HUD/Hire Panel/Staff Hire Panel";

class StaffSceneTest : public ::testing::Test {
 protected:
  // Scenes are registered before the world is made, because the options pick the scene by name.
  // The manager pointers are raw and belong to this world; a null one fails an ASSERT here, and
  // the test body then does not run.
  void SetUp() override {
    RegisterAll();
    TestWorld::Options options;
    options.scene = kStudioScene;
    world = std::make_unique<TestWorld>(options);
    testsupport::SetCash(250);
    world->Step(2);
    staff = game::StaffManager::Instance;
    rooms = game::StaffRoomManager::Instance;
    selection = game::CharacterSelectionManager::Instance;
    ASSERT_NE(staff, nullptr);
    ASSERT_NE(rooms, nullptr);
    ASSERT_NE(selection, nullptr);
    // The laborers' hire is not what these tests are about.
    for (engine::SceneObject* laborer : world->scene().FindObjectsWithTag("Labor"))
      selection->RemoveLastCharacter(*laborer);
    // AwaitPanel() returns as soon as it sees an open panel, so one left over from the laborers
    // would be taken for the test's own row.
    selection->HideHirePanel();
  }

  std::vector<game::Staff*> Candidates(StaffType type) {
    std::vector<game::Staff*> out;
    // A destroyed candidate can still turn up in the search, so it is filtered out to keep the
    // counts right.
    for (game::Staff* s : world->scene().FindObjectsOfType<game::Staff>(true))
      if (s->staffType == type && !s->object().isDestroyed()) out.push_back(s);
    return out;
  }
  game::StaffSpawner& Spawner(StaffType type) {
    switch (type) {
      case StaffType::Writer:
        return *staff->writerSpawner;
      case StaffType::Director:
        return *staff->directorSpawner;
      case StaffType::Actor:
        return *staff->actorSpawner;
      // Any type not named above, None included, ends up at the production spawner.
      default:
        return *staff->productionSpawner;
    }
  }
  bool PanelShown() {
    engine::SceneObject* panel = world->scene().Find(kPanel);
    return panel && panel->activeInHierarchy();
  }
  std::string Line(const char* name) {
    return eui::Find<eui::Text>(world->scene(), std::string(kPanel) + "/" + name)->text;
  }
  // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
  // on.
  void Press(const char* button) {
    auto* b = eui::Find<eui::Button>(world->scene(), std::string(kPanel) + "/" + button);
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->Press()) << button;
  }
  // The candidate shown, once its flight has ended and the panel is up.
  game::Staff* AwaitPanel() {
    // The flight to a new row takes about four seconds, so six is a limit with some slack. A
    // timeout is recorded without stopping; the result is null when nobody is presented, which
    // callers check before they use it.
    EXPECT_TRUE(world->RunUntil([&] { return PanelShown(); }, 6)) << "the hire panel did not open";
    engine::SceneObject* shown = selection->presentedCharacter();
    return shown ? shown->GetComponent<game::Staff>() : nullptr;
  }
  game::ObjectiveState Objective() { return game::ObjectiveManager::Instance->currentState; }

  std::unique_ptr<TestWorld> world;
  game::StaffManager* staff = nullptr;
  game::StaffRoomManager* rooms = nullptr;
  game::CharacterSelectionManager* selection = nullptr;
};

TEST_F(StaffSceneTest, TheWritersComeWithTheirOfficeAndAllFourKindsAreHiredIntoTheirRoomsThroughThePanel) {
  EXPECT_TRUE(Candidates(StaffType::Writer).empty());
  auto* buildings = world->scene().FindObjectOfType<game::BuildingManager>();
  // Raising the completion event directly skips the construction itself and what it would cost;
  // the three writers and the HireWriter objective must follow from the event alone.
  buildings->buildings[0]->OnBuildingComplete.Invoke();
  ASSERT_EQ(Candidates(StaffType::Writer).size(), 3u);
  ASSERT_EQ(Objective(), game::ObjectiveState::HireWriter);

  // The two arrays run in parallel: after[k] is the objective expected once order[k] is hired. For
  // k = 0 the writer is hired and HireDirector must come next.
  const StaffType order[] = {StaffType::Writer, StaffType::Director, StaffType::Actor, StaffType::Production};
  const game::ObjectiveState after[] = {game::ObjectiveState::HireDirector, game::ObjectiveState::HireActor,
                                        game::ObjectiveState::HireProduction,
                                        game::ObjectiveState::MakeMovie};
  std::vector<game::Staff*> hired;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(game::StaffTypeName(order[k]));
    // Nothing in the loop spawns a row. From the second round on, this waits for the row that the
    // previous hire brought, so a broken link in the chain shows up here.
    game::Staff* shown = AwaitPanel();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->staffType, order[k]);
    EXPECT_TRUE(shown->object().activeSelf());
    // The name line is the candidate's own name; the rest is a record of its kind.
    auto* customization = shown->GetComponent<game::CharacterCustomization>();
    // The name is asked for a second time here and must match the panel, so a candidate has to
    // keep the name it was first given.
    EXPECT_EQ(Line("Name"), customization->GenerateAndGetName());
    auto* record = staff->currentStaff;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Line("Hits"), "Number of Hits: " + std::to_string(record->NumberOfHits()));
    // The record has to come from the list of the kind being hired, not merely be some valid
    // record.
    const auto& list = staff->StaffList(order[k]);
    EXPECT_NE(std::find(list.begin(), list.end(), staff->currentScriptableStaff), list.end());

    Press("Hire");
    hired.push_back(shown);
    EXPECT_EQ(Objective(), after[k]);
    // The rest of the row leaves the selection at once and walks off the lot.
    for (const auto& c : selection->characters)
      EXPECT_NE(c->GetComponent<game::Staff>()->staffType, order[k]);
    // Long enough for the hired candidate to reach its room, where it must stand within 0.01 of
    // the hire point.
    world->Advance(0.6f);
    game::StaffRoom* room = rooms->Room(order[k]);
    EXPECT_LT(glm::distance(shown->transform().position(), room->HirePosition->position()), 0.01f);
    EXPECT_TRUE(shown->isHired);
    EXPECT_EQ(Spawner(order[k]).hiredStaff.get(), shown);
  }
  // The fixture set 250 and four hires later it is still 250: hiring costs nothing.
  EXPECT_EQ(game::PlayerPrefManager::GetCash(), testsupport::Dollars(250.0f));
  // The production hire brings no row; the movie camera is live.
  EXPECT_TRUE(selection->characters.empty());
  EXPECT_EQ(game::StudioHud::Instance->currentCam.get(), game::StudioHud::Instance->vMovieCam.get());
  ASSERT_TRUE(game::CinemaActors::Instance);
  // Of the four hires only the actor joins the cast; it is hired[2] because Actor is third in the
  // order.
  ASSERT_EQ(game::CinemaActors::Instance->characterCustomizations.size(), 1u);
  EXPECT_EQ(game::CinemaActors::Instance->characterCustomizations[0].get(),
            hired[2]->GetComponent<game::CharacterCustomization>());
  // Checked again after three seconds, so that someone hired who wandered off with the rejected
  // rows would be noticed.
  world->Advance(3.0f);
  for (size_t k = 0; k < hired.size(); ++k) {
    game::StaffRoom* room = rooms->Room(order[k]);
    EXPECT_LT(glm::distance(hired[k]->transform().position(), room->HirePosition->position()), 0.01f);
  }
  // The others are off the lot by now or on their way; none is left waiting.
  ASSERT_TRUE(
      world->RunUntil([&] { return world->scene().FindObjectsWithTag("Staff").size() == hired.size(); }, 40));
  EXPECT_EQ(world->log().CountAtLevel(engine::LogLevel::Error), 0);
}

TEST_F(StaffSceneTest, RejectingTheLastCandidateBringsTwoMore) {
  game::StaffSpawner& writers = Spawner(StaffType::Writer);
  // Set before SpawnStaffs(), because the positions checked below are those the row gets when it
  // spawns.
  writers.spacing = 1.5f;
  writers.SpawnStaffs(5);
  // A row of five with spacing 1.5 along z around the spawn point.
  const glm::vec3 at = writers.spawnPosition->position();
  // Places alternate outwards from the middle, odd indices to the negative side and even ones to
  // the positive, (i + 1) / 2 spacings away in whole numbers. Index 3 is 2 * 1.5 = 3 to the
  // negative side, index 4 the same distance to the positive.
  const float offsets[] = {0, -1.5f, 1.5f, -3, 3};
  for (size_t i = 0; i < 5; ++i) {
    const glm::vec3 p = writers.spawnedStaff[i]->transform().position();
    EXPECT_NEAR(p.z - at.z, offsets[i], 1e-4f) << i;
    EXPECT_NEAR(p.x, at.x, 1e-4f) << i;
  }
  // Each round waits for the panel, since Reject can only be pressed while it is up. The first
  // four rejections work through the row; the fifth empties it and brings the new pair.
  for (int i = 0; i < 5; ++i) {
    AwaitPanel();
    Press("Reject");
    world->Step();
  }
  // Two new candidates, and the first of them presented.
  EXPECT_EQ(Candidates(StaffType::Writer).size(), 2u);
  ASSERT_EQ(selection->characters.size(), 2u);
  game::Staff* shown = AwaitPanel();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(&shown->object(), selection->characters[0].get());
  // Rejecting hires nobody, so the objective has not moved.
  EXPECT_EQ(Objective(), game::ObjectiveState::HireWriter);
}

TEST_F(StaffSceneTest, AnActorHiredLaterReplacesTheCastOfAnEarlierCycle) {
  // The cast of an earlier cycle: someone else entirely.
  auto& earlier = world->scene().CreateObject("Earlier Actor").AddComponent<game::CharacterCustomization>();
  // With one entry already in the cast, a hire that appended would leave two; the size of 1 below
  // means the old entry was replaced.
  game::CinemaActors::Instance->AddActor(&earlier);
  Spawner(StaffType::Actor).SpawnStaffs(2);
  game::Staff* actor = AwaitPanel();
  ASSERT_NE(actor, nullptr);
  Press("Hire");
  ASSERT_EQ(game::CinemaActors::Instance->characterCustomizations.size(), 1u);
  EXPECT_EQ(game::CinemaActors::Instance->characterCustomizations[0].get(),
            actor->GetComponent<game::CharacterCustomization>());
}

TEST_F(StaffSceneTest, AWriterHiredOutOfTurnLeavesTheObjectiveWhereItIs) {
  // Set by hand to a later step. In its turn a writer's hire leads to HireDirector, which from
  // here would send the player backwards.
  game::ObjectiveManager::Instance->currentState = game::ObjectiveState::HireActor;
  Spawner(StaffType::Writer).SpawnStaffs(1);
  AwaitPanel();
  Press("Hire");
  EXPECT_EQ(Objective(), game::ObjectiveState::HireActor);
}

TEST_F(StaffSceneTest, ADraggedWriterLightsOnlyItsRoomAndGoesBackWhenDroppedOnAnother) {
  Spawner(StaffType::Writer).SpawnStaffs(1);
  game::Staff* writer = AwaitPanel();
  ASSERT_NE(writer, nullptr);
  selection->HideHirePanel();
  game::StudioHud::Instance->SetCameraBackToGame();
  // The camera needs time to return to the game view. The drag's screen points are computed once
  // from where it stands, so a camera still moving would make the touches miss.
  world->Advance(2.5f);
  engine::Camera* camera = engine::Camera::main();
  const glm::vec3 picked = writer->transform().position();
  // Turns a world position into the pixel a finger would touch. The check on z makes sure the
  // point lies in front of the camera, as x and y mean nothing for one behind it.
  auto screen = [&](glm::vec3 world) {
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    EXPECT_GT(s.z, 0);
    return glm::vec2(s.x, s.y);
  };
  auto lit = [&](StaffType type) { return rooms->Room(type)->isLit(); };
  auto& input = *engine::Input::Current().scripted();

  // Onto the director's room: back where it was, every light off.
  input.Drag(screen(picked + glm::vec3(0, 0.9f, 0)), screen(rooms->directorRoom->transform().position()),
             0.6f);
  // Halfway through the 0.6 second drag. The light follows the kind of the character held, so the
  // writer's room is lit although the finger is heading for the director's.
  world->Advance(0.3f);
  EXPECT_TRUE(lit(StaffType::Writer));
  EXPECT_FALSE(lit(StaffType::Director));
  EXPECT_FALSE(lit(StaffType::Actor));
  EXPECT_FALSE(lit(StaffType::Production));
  // Now 0.8 seconds after the start, so the drag has ended and the drop has been dealt with.
  world->Advance(0.5f);
  EXPECT_LT(glm::distance(writer->transform().position(), picked), 0.01f);
  EXPECT_FALSE(lit(StaffType::Writer));

  // Onto its own room: at the hire point, still lit; dropping does not hire.
  input.Drag(screen(picked + glm::vec3(0, 0.9f, 0)), screen(rooms->writerRoom->transform().position()), 0.6f);
  world->Advance(0.8f);
  EXPECT_LT(glm::distance(writer->transform().position(), rooms->writerRoom->HirePosition->position()),
            0.01f);
  EXPECT_TRUE(lit(StaffType::Writer));
  // The writer stands at the hire point just as a hired one would, but only the panel's Hire sets
  // isHired and moves the objective on.
  EXPECT_FALSE(writer->isHired);
  EXPECT_EQ(Objective(), game::ObjectiveState::HireWriter);
}

TEST_F(StaffSceneTest, ARowFliesOverTheLotFirstAndEachCandidateBrowsedIsRevealedWithAFreshRecord) {
  Spawner(StaffType::Writer).SpawnStaffs(3);
  // A reference to the live transform, so each check below reads where the camera is at that
  // moment.
  engine::Transform& cam = selection->vCharacterCam->transform();
  const glm::vec3 overview = rooms->overviewTransform->position();
  // Two seconds over the lot, two more onto the candidate, then the panel.
  world->Advance(1.99f);
  EXPECT_LT(glm::distance(cam.position(), overview), 0.05f);
  EXPECT_FALSE(PanelShown());
  // 1.99 + 1.9 = 3.89 seconds is just short of the four the flight takes, so the panel must still
  // be closed; another 0.2 makes 4.09 and it must be open.
  world->Advance(1.9f);
  EXPECT_FALSE(PanelShown());
  world->Advance(0.2f);
  ASSERT_TRUE(PanelShown());
  engine::SceneObject* first = selection->presentedCharacter();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Line("Name"), first->GetComponent<game::CharacterCustomization>()->GenerateAndGetName());

  // With the panel up each candidate shows a second after it is presented,
  // and every presentation draws a record, also a return to one seen before.
  const int steps[] = {1, 1, -1, -1};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const int step = steps[k];
    staff->currentScriptableStaff = nullptr;  // so that a fresh draw shows
    if (step > 0)
      selection->NextCharacter();
    else
      selection->PreviousCharacter();
    engine::SceneObject* shown = selection->presentedCharacter();
    ASSERT_NE(shown, nullptr);
    // Checked before any time passes, so the record must be drawn during the call itself and not
    // when the candidate appears.
    EXPECT_NE(staff->currentScriptableStaff, nullptr);
    EXPECT_EQ(Line("Hits"), "Number of Hits: " + std::to_string(staff->currentStaff->NumberOfHits()));
    EXPECT_EQ(Line("Name"), shown->GetComponent<game::CharacterCustomization>()->GenerateAndGetName());
    if (k < 2) {  // seen for the first time: hidden till the second is up
      EXPECT_FALSE(shown->activeSelf());
      world->Advance(0.9f);
      EXPECT_FALSE(shown->activeSelf());
    }
    // For a new candidate this adds up to 1.1 seconds, past the one second wait. A return skips
    // the check for being hidden and only has to be visible by now.
    world->Advance(0.2f);
    EXPECT_TRUE(shown->activeSelf());
  }
}

TEST_F(StaffSceneTest, ATouchCancelledDuringADragLeavesTheDragOpenUntilATouchEnds) {
  Spawner(StaffType::Writer).SpawnStaffs(1);
  game::Staff* writer = AwaitPanel();
  ASSERT_NE(writer, nullptr);
  selection->HideHirePanel();
  game::StudioHud::Instance->SetCameraBackToGame();
  world->Advance(2.5f);
  auto* controller = world->scene().FindObjectOfType<game::CameraController>();
  auto* drag = writer->GetComponent<game::DragToDropOn>();
  ASSERT_NE(drag, nullptr);
  engine::Camera* camera = engine::Camera::main();
  const glm::vec3 at = camera->WorldToScreenPoint(writer->transform().position() + glm::vec3(0, 0.9f, 0));
  auto& input = *engine::Input::Current().scripted();
  const int finger = input.BeginTouch({at.x, at.y});
  world->Step(2);
  ASSERT_TRUE(drag->isDragging);
  // A cancelled touch is not a lifted one, so no drop happens: the drag stays open, panning stays
  // locked and the room stays lit.
  input.CancelTouch(finger);
  world->Step(3);
  EXPECT_TRUE(drag->isDragging);
  EXPECT_FALSE(controller->canPan);
  EXPECT_TRUE(rooms->Room(StaffType::Writer)->isLit());
  // Another finger's lift ends it: over open ground, so back where it was.
  const int other = input.BeginTouch({5, 5});
  world->Step();
  // The drag ends on the lift of a finger that never held the writer, so it does not depend on the
  // id of the touch that began it.
  input.EndTouch(other);
  world->Step(2);
  EXPECT_FALSE(drag->isDragging);
  EXPECT_TRUE(controller->canPan);
  EXPECT_FALSE(rooms->Room(StaffType::Writer)->isLit());
}

}  // namespace
}  // namespace scenes::testing
