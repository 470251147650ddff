/*
 * Walks through the menu as a player does, clicking buttons by their path and checking which scene
 * is up, what the loading bar shows and how cash is displayed. Start() builds a new world on a
 * chosen scene, and Click() presses a button and runs one step so that its effect can show. Scene
 * changes started from the menu go through a loading screen, so the tests advance simulated time
 * and check just before and just after the expected switch.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/services/Ads.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/LoadingManager.h"
#include "game/shell/PlayerPrefManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/menu/MenuScenes.h"
#include "scenes/shop/ShopScene.h"
#include "scenes/studio/StudioScene.h"
#include "tests/support/Cash.h"
#include "tests/support/TestWorld.h"

namespace scenes::testing {

using engine::testing::TestWorld;
namespace eui = engine::ui;

class MenuFlowTest : public ::testing::Test {
 protected:
  void Start(const char* scene, engine::AdFill fill = engine::AdFill::Fill) {
    world.reset();  // one runtime at a time
    RegisterAll();
    // Set before the world is built, so that its ads start out with this fill.
    engine::AdsFacility::SetDefaultFill(fill);
    TestWorld::Options options;
    options.scene = scene;
    world = std::make_unique<TestWorld>(options);
    world->Step(2);
  }
  // The default fill is static and outlives the world, so a NoFill case would otherwise carry over
  // into the next test.
  void TearDown() override { engine::AdsFacility::SetDefaultFill(engine::AdFill::Fill); }

  void Click(const std::string& path) {
    auto* button = eui::Find<eui::Button>(world->scene(), path);
    ASSERT_NE(button, nullptr) << path;
    button->Press();
    world->Step();
  }
  std::string SceneName() { return world->scene().name(); }
  eui::Slider* LoadingBar() {
    return eui::Find<eui::Slider>(world->scene(), "Menu Canvas/Loading Screen/Progress");
  }

  std::unique_ptr<TestWorld> world;
};

TEST_F(MenuFlowTest, TheLoadingScreenStaysUpAtLeastFiveSeconds) {
  // Times count from the click on the shop. The bar shows elapsed time over the load time or five
  // seconds, whichever is longer: 2.5 / 5 = 0.5 for the quick load, 5 / 8 = 0.625 for the slow
  // one.
  struct Case {
    const char* label;
    float loadSeconds;
    float probeAt;
    float barAtProbe;
    float switchesAt;
  };
  const Case cases[] = {
      {"a quick load waits for the minimum", 0.2f, 2.5f, 0.5f, 5.0f},
      {"a slow load shows its own progress", 8.0f, 5.0f, 5.0f / 8.0f, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Start(kMenuScene);
    world->runtime().SetLoadTime(kShopScene, c.loadSeconds);
    Click("Menu Canvas/Play");
    Click("Menu Canvas/ModeSelection/Window/CardShop");
    // Takes off the two frames the clicks have stepped. The tolerance below easily covers a frame
    // more or less, since 2/60 of a second moves a five second bar by under 0.01.
    world->Advance(c.probeAt - 2.0f / 60.0f);
    ASSERT_NE(LoadingBar(), nullptr);
    EXPECT_NEAR(LoadingBar()->value(), c.barAtProbe, 0.03f);
    // Stops 0.1 seconds before the switch, with the menu still up; the next 0.3 ends 0.2 after it.
    // For the quick load that is 4.9 and 5.2 seconds.
    world->Advance(c.switchesAt - c.probeAt - 0.1f);
    EXPECT_EQ(SceneName(), kMenuScene);
    world->Advance(0.3f);
    EXPECT_EQ(SceneName(), kShopScene);
  }
}

TEST_F(MenuFlowTest, TheStudioChoiceOpensTheLotThroughTheLoadingScreen) {
  // A first visit opens the lot with the tutorial, later ones the lot alone.
  const std::pair<int, const char*> cases[] = {{0, kMovieSetScene}, {1, kStudioScene}};
  for (auto [played, expected] : cases) {
    SCOPED_TRACE(played);
    Start(kMenuScene);
    game::PlayerPrefManager::SetIsTutorialPlayed(played);
    world->Advance(1.0f);  // the interstitial has loaded
    Click("Menu Canvas/Play");
    Click("Menu Canvas/ModeSelection/Window/MovieStudio");
    // 4.5 seconds is inside the five second minimum and 5.5 is past it, so the switch must fall
    // between the two checks.
    world->Advance(4.5f);
    EXPECT_EQ(SceneName(), kMenuScene);
    world->Advance(1.0f);
    EXPECT_EQ(SceneName(), expected);
    EXPECT_TRUE(world->log().Contains("GetIsTutorialPlayed: " + std::to_string(played)));
    EXPECT_EQ(world->log().CountAtLevel(engine::LogLevel::Error), 0);
  }
}

TEST_F(MenuFlowTest, FreeCoinsAddFiftyOnlyWhenAnAdIsThere) {
  struct Case {
    const char* label;
    engine::AdFill fill;
    float cash;
    const char* shown;
  };
  const Case cases[] = {
      {"watched to the end", engine::AdFill::Fill, 50.0f, "50"},
      {"no ad to show", engine::AdFill::NoFill, 0.0f, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Start(kMenuScene, c.fill);
    world->Advance(2.0f);  // the rewarded ad loads (or fails to)
    Click("Menu Canvas/FreeCoins");
    // The result is ignored on purpose: with no ad the cash never rises, the full 15 seconds pass,
    // and the checks below then confirm it is still zero.
    world->RunUntil([] { return game::PlayerPrefManager::GetCash() > game::Money(); }, 15.0f);
    world->Advance(1.0f);
    EXPECT_EQ(game::PlayerPrefManager::GetCash(), testsupport::Dollars(c.cash));
    EXPECT_EQ(eui::Find<eui::Text>(world->scene(), "Menu Canvas/TopBar/Cash")->text, c.shown);
  }
}

TEST_F(MenuFlowTest, TheTopBarShowsCashWithAtMostTwoDecimals) {
  // Digits past the second are cut off and trailing zeros dropped, so 12.5 stays "12.5" and does
  // not become "12.50".
  const std::pair<float, const char*> cases[] = {{3.14159f, "3.14"}, {20.0f, "20"}, {12.5f, "12.5"}};
  for (auto [cash, shown] : cases) {
    SCOPED_TRACE(shown);
    world.reset();
    RegisterAll();
    // Start() is not used because it opens the scene straight away; here the cash must be in place
    // before the menu loads and shows it.
    world = std::make_unique<TestWorld>();
    testsupport::SetCash(cash);
    world->LoadScene(kMenuScene);
    world->Step(2);
    EXPECT_EQ(eui::Find<eui::Text>(world->scene(), "Menu Canvas/TopBar/Cash")->text, shown);
  }
}

TEST_F(MenuFlowTest, FromTheSplashToTheShopAndHomeAgain) {
  Start(kSplashScene);
  EXPECT_TRUE(world->RunUntil([&] { return SceneName() == kMenuScene; }, 8.0f));
  Click("Menu Canvas/Play");
  Click("Menu Canvas/ModeSelection/Window/CardShop");
  // One second into a load of at least five the bar should be near 0.2, so 0.1 only proves that it
  // moves.
  world->Advance(1.0f);
  EXPECT_GT(LoadingBar()->value(), 0.1f);
  EXPECT_TRUE(world->RunUntil([&] { return SceneName() == kShopScene; }, 8.0f));
  world->Step(2);
  Click("HUD/Pause");
  EXPECT_TRUE(world->scene().Find("HUD/PauseMenu") != nullptr);
  Click("HUD/PauseMenu/Window/Home");
  EXPECT_TRUE(world->RunUntil([&] { return SceneName() == kMenuScene; }, 8.0f));
}

}  // namespace scenes::testing
