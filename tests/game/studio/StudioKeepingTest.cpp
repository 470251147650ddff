// The studio's lot kept between visits: a building half up is half up when
// the player comes back, its laborers at work on it, the rest still for hire.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/StudioKeeper.h"
#include "game/studio/staff/CharacterSelectionManager.h"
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

  std::filesystem::path folder_;
  std::unique_ptr<TestWorld> world;
};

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
