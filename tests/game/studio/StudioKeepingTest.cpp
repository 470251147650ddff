// The studio's lot kept between visits: a building half up is half up when
// the player comes back, its laborers at work on it, the rest still for hire.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/StudioKeeper.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/model/StudioModel.h"
#include "game/studio/movie/CinemaController.h"
#include "game/studio/staff/CharacterCustomization.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/Staff.h"
#include "game/studio/staff/StaffKeeping.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffRoomManager.h"
#include "game/studio/staff/StaffSpawner.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/support/TestWorld.h"

namespace scenes::testing {
namespace {

using engine::testing::TestWorld;

class StudioKeepingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAll();
    folder_ = engine::testing::MakeTempFolder("pp-studio-keep");
  }
  void TearDown() override {
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  void Start() {
    world.reset();
    TestWorld::Options options;
    options.scene = kStudioScene;
    options.dataDir = folder_;
    world = std::make_unique<TestWorld>(options);
    world->Step(3);
  }
  game::StudioKeeper& Keeper() { return *world->scene().FindObjectOfType<game::StudioKeeper>(); }
  game::Building& Building(int i) {
    return *world->scene().FindObjectOfType<game::BuildingManager>()->buildings[static_cast<size_t>(i)];
  }
  void Hire() {
    auto* b = engine::ui::Find<engine::ui::Button>(world->scene(), "HUD/Hire Panel/Labor Hire Panel/Hire");
    ASSERT_NE(b, nullptr);
    b->onClick.Invoke();
  }

  // The writers' office put up at once, as the skip-timer reward does.
  void BuildWritersOffice() {
    for (int i = 0; i < 5; ++i) Hire();
    ASSERT_TRUE(world->RunUntil([&] { return Building(0).isConstructing(); }, 30));
    Building(0).WatchAdForSkip();
    ASSERT_TRUE(world->RunUntil([&] { return Building(0).isBuildingBuilt(); }, 10));
  }
  // Hires the candidate presented once the panel for `kind` is up.
  void HireStaff(game::StaffType kind) {
    game::StaffManager& staff = *game::StaffManager::Instance;
    ASSERT_TRUE(world->RunUntil([&] { return staff.isPanelShown() && staff.staffType == kind; }, 10))
        << game::StaffTypeName(kind);
    world->Advance(0.6f);  // the panel takes no press in its first half second
    staff.HireCurrentStaff();
    world->Advance(0.6f);  // the glide into the room
  }
  // Who stands in each kind's room: name and look.
  std::vector<game::CrewHire> InRooms() {
    std::vector<game::CrewHire> in;
    for (game::Staff* s : world->scene().FindObjectsOfType<game::Staff>()) {
      game::StaffRoom* room = game::StaffRoomManager::Instance->Room(s->staffType);
      if (!s->isHired || !room || !room->HirePosition) continue;
      if (glm::distance(s->transform().position(), room->HirePosition->position()) > 0.3f) continue;
      in.push_back(s->Describe());
    }
    std::sort(in.begin(), in.end(), [](const auto& a, const auto& b) { return a.kind < b.kind; });
    return in;
  }

  std::filesystem::path folder_;
  std::unique_ptr<TestWorld> world;
};

// Home and back, or quit and start again, mid-cycle: the same hires in the
// same rooms, dressed as they were, the same cast and objective line, and the
// row the step wants.
TEST_F(StudioKeepingTest, TheCrewHiredSoFarIsInItsRoomsOnTheNextVisitAndTheCycleGoesOn) {
  Start();
  world->Advance(2.1f);
  BuildWritersOffice();
  HireStaff(game::StaffType::Writer);
  HireStaff(game::StaffType::Director);
  HireStaff(game::StaffType::Actor);
  // The actor dressed on the actor screen after its hire.
  game::CharacterCustomization* actor = game::CinemaActors::Instance->characterCustomizations[0].get();
  ASSERT_NE(actor, nullptr);
  actor->EquipShirt(actor->currentShirtIndex == 0 ? 1 : 0);
  const std::vector<game::CrewHire> before = InRooms();
  ASSERT_EQ(before.size(), 3u);
  const std::string cast = *actor->GetFullName();
  ASSERT_EQ(game::ObjectiveManager::Instance->currentState, game::ObjectiveState::HireProduction);

  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit and start again" : "Home and back");
    if (quit) {
      Start();
    } else {
      ASSERT_TRUE(world->LoadScene("Menu"));
      world->Step(3);
      ASSERT_TRUE(world->LoadScene(kStudioScene));
      world->Step(3);
    }
    EXPECT_EQ(InRooms(), before);
    for (game::Staff* s : world->scene().FindObjectsOfType<game::Staff>())
      if (s->isHired) {
        EXPECT_NE(s->staff, nullptr) << "hired on its kept record";
      }
    ASSERT_FALSE(game::CinemaActors::Instance->characterCustomizations.empty());
    EXPECT_EQ(*game::CinemaActors::Instance->characterCustomizations[0]->GetFullName(), cast);
    EXPECT_EQ(game::ObjectiveManager::Instance->currentState, game::ObjectiveState::HireProduction);
    EXPECT_EQ(game::StudioModel::Of(world->scene()).crew.step(), game::CrewStep::HireProduction);
    game::StaffManager& staff = *game::StaffManager::Instance;
    EXPECT_TRUE(world->RunUntil(
        [&] { return staff.isPanelShown() && staff.staffType == game::StaffType::Production; }, 10));
    EXPECT_EQ(staff.writerSpawner->spawnedStaff.size(), 1u) << "no new writers";
  }
  HireStaff(game::StaffType::Production);
  EXPECT_EQ(game::ObjectiveManager::Instance->currentState, game::ObjectiveState::MakeMovie);

  // The whole crew hired, Home and back: the four in their rooms, and the shoot open again.
  ASSERT_TRUE(world->LoadScene("Menu"));
  world->Step(3);
  ASSERT_TRUE(world->LoadScene(kStudioScene));
  world->Step(3);
  EXPECT_EQ(InRooms().size(), 4u);
  EXPECT_EQ(game::ObjectiveManager::Instance->currentState, game::ObjectiveState::MakeMovie);
  ASSERT_NE(game::CinemaController::Instance, nullptr);
  EXPECT_TRUE(game::CinemaController::Instance->object().activeInHierarchy());
  EXPECT_TRUE(game::CinemaController::Instance->openRecordButton->activeInHierarchy());
  EXPECT_FALSE(game::StaffManager::Instance->isPanelShown()) << "nobody left to hire";
}

// A row that does not read is put aside, the rest comes back; a store kept
// before the crew was (no crew tables) brings new writers as a visit did.
TEST(StaffKeepingTest, ARowThatDoesNotReadIsPutAsideAndAStoreWithoutTheCrewReadsAsBefore) {
  engine::testing::TestWorld world;
  engine::KeyValueStore& store = engine::Store();
  EXPECT_FALSE(game::ReadKeptCrew(store).found);

  game::KeptCrew kept;
  kept.record.step = game::CrewStep::HireActor;
  kept.record.cycle = 2;
  kept.record.hires = {{game::StaffType::Writer, "Sam Smith", "R1", false, {1, 0, 2, 0}},
                       {game::StaffType::Director, "Kate Brown", "R2", true, {0, 1, 0, 1}}};
  kept.candidates = {{game::StaffType::Actor, "Alex Doe", "", false, {0, 0, 0, 0}}};
  std::vector<engine::StoreTable> tables = game::CrewTables(kept);
  store.SubmitBatch({tables, {}});
  store.WaitForWrites();
  game::KeptCrewRead read = game::ReadKeptCrew(store);
  ASSERT_TRUE(read.found);
  EXPECT_EQ(read.crew, kept);
  EXPECT_TRUE(read.aside.empty());

  struct Case {
    const char* what;
    size_t cell;
    engine::StoreCell value;
  };
  const Case cases[] = {
      {"a place that is neither", 0, std::string("attic")},
      {"a laborer", 1, std::string("None")},
      {"no name", 2, std::string("")},
      {"a look out of range", 6, int64_t{-1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<engine::StoreTable> damaged = tables;
    damaged[1].rows[1][c.cell] = c.value;
    store.SubmitBatch({damaged, {}});
    store.WaitForWrites();
    read = game::ReadKeptCrew(store);
    ASSERT_TRUE(read.found);
    EXPECT_EQ(read.crew.record.hires.size(), 1u) << "the director's row is aside";
    EXPECT_EQ(read.crew.candidates, kept.candidates);
    ASSERT_EQ(read.aside.size(), 1u);
    EXPECT_EQ(read.aside[0].source, "studio_staff");
  }
}

TEST_F(StudioKeepingTest, ALotBuiltHalfwayIsHalfwayOnTheNextVisitAndGoesOn) {
  Start();
  EXPECT_FALSE(Keeper().wasKept());
  world->Advance(2.1f);
  for (int i = 0; i < 3; ++i) Hire();
  ASSERT_TRUE(world->RunUntil([&] { return Building(0).currentStage() >= 1; }, 60));
  const game::StudioWorld before = Keeper().GatherStudio();
  ASSERT_EQ(before.buildings[0].state, 1);
  EXPECT_EQ(before.buildings[0].laborers, 3);
  EXPECT_EQ(before.laborCandidates, 2);

  // Home and back: the same stage and progress, the same laborers at work.
  ASSERT_TRUE(world->LoadScene("Menu"));
  world->Step(3);
  ASSERT_TRUE(world->LoadScene(kStudioScene));
  world->Step(3);
  EXPECT_TRUE(Keeper().wasKept());
  game::StudioWorld after = Keeper().GatherStudio();
  EXPECT_EQ(after.laborCandidates, 2);
  EXPECT_EQ(after.buildings[0].stage, before.buildings[0].stage);
  EXPECT_EQ(after.buildings[0].laborers, 3);
  EXPECT_NEAR(after.buildings[0].elapsed, before.buildings[0].elapsed, 0.5f);
  EXPECT_EQ(game::CharacterSelectionManager::Instance->characters.size(), 2u);
  for (int s = 0; s < static_cast<int>(Building(0).stageObjects.size()); ++s)
    EXPECT_EQ(Building(0).stageObjects[s]->activeSelf(), s == Building(0).currentStage() - 1) << s;

  // Quitting and starting again: it goes on from there to the end.
  world.reset();
  Start();
  ASSERT_TRUE(world->RunUntil([&] { return Building(0).isConstructing(); }, 30));
  EXPECT_GE(Building(0).elapsedTime(), before.buildings[0].elapsed);
  ASSERT_TRUE(world->RunUntil([&] { return Building(0).isBuildingBuilt(); }, 60));
  world.reset();
  Start();
  EXPECT_TRUE(Building(0).isBuildingBuilt());
  EXPECT_TRUE(Building(0).stageObjects.back()->activeSelf());
}

}  // namespace
}  // namespace scenes::testing
