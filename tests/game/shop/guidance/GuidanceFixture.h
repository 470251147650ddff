/*
 * Builds the shop world for the guidance tests and reads the HUD by object path. The scenes are
 * registered before each test, but the world is not made until a test calls OpenShop or builds one
 * itself. scene() and the path helpers go through that world, so they must come after it.
 */
#pragma once
// The real shop scene with handles on the objective line and the tutorial.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/guidance/StoreObjectiveManager.h"
#include "game/shop/guidance/StoreTutorialManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/shop/ShopScene.h"
#include "tests/support/Cash.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

class GuidanceFixture : public ::testing::Test {
 protected:
  void SetUp() override { scenes::RegisterAll(); }

  // The shop as a run that starts in it: no opening cutscene.
  void OpenShop(float cash = -1, int tutorialPlayed = 0) {
    world.reset();  // one world at a time
    world = std::make_unique<engine::testing::TestWorld>();
    // Negative cash, the default, leaves the stored amount alone, while 0 counts as an amount and
    // is set. Both values go in before the load, so the shop starts up with them.
    if (cash >= 0) testsupport::SetCash(cash);
    if (tutorialPlayed) PlayerPrefManager::SetIsShopTutorialPlayed(tutorialPlayed);
    ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
  }

  engine::Scene& scene() { return world->scene(); }
  engine::SceneObject* Find(const char* path) { return scene().FindIncludingInactive(path); }
  std::string TextAt(const char* path) {
    engine::SceneObject* o = Find(path);
    auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    // A missing object or text yields a string naming the path, so a failed comparison tells what
    // was not found.
    return text ? text->text : "<missing " + std::string(path) + ">";
  }
  std::string Objective() { return TextAt("HUD/Gameplay/Objective/Text"); }
  std::string TutorialText() { return TextAt("HUD/Gameplay/Tutorial/Text"); }
  bool Shown(const char* path) {
    engine::SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  // Null when the stored prefs say the tutorial has been played.
  StoreTutorialManager* tutorial() { return StoreTutorialManager::Instance; }

  std::unique_ptr<engine::testing::TestWorld> world;
};

}  // namespace game::testing
