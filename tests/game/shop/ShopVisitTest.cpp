// The shop across scene loads, as a player meets it: leaving through the
// pause menu and coming back, pausing while the loading screen is up.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Find.h"
#include "engine/ui/Toggle.h"
#include "game/cards/CardUI.h"
#include "game/catalogue/CardCatalogue.h"
#include "game/shell/GameSettings.h"
#include "game/shell/LoadingManager.h"
#include "game/shell/PauseMenu.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/cards/CardCollectionDisplay.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/ordering/ShopManager.h"
#include "game/shop/tables/TableSlot.h"
#include "scenes/shop/ShopScene.h"
#include "tests/game/shop/PlayerDriver.h"

namespace game::testing {

using engine::testing::TestWorld;

class ShopVisitTest : public ::testing::Test {
 protected:
  void SetUp() override { world = StartShop(); }

  void Click(const char* path) {
    auto* button = engine::ui::Find<engine::ui::Button>(world->scene(), path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->Press()) << path;
    world->Step();
  }
  // Restart through the pause menu, and wait out the loading screen.
  void Restart() {
    Press(*world, engine::Key::Escape);
    Click("HUD/PauseMenu/Window/Restart");
    world->Advance(LoadingManager::kMinimumSeconds + 1.0f);
    ASSERT_EQ(world->scene().name(), scenes::kShopScene);
  }
  int Customers() { return static_cast<int>(world->scene().FindObjectsOfType<StoreNPCController>().size()); }

  std::unique_ptr<TestWorld> world;
};

TEST_F(ShopVisitTest, AfterARestartTheSignAndTheCustomersAgree) {
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "closed");
    if (ShopManager::isShopOpen != open) ShopManager::Instance->ToggleShopState();
    Restart();
    EXPECT_EQ(ShopManager::isShopOpen, open);
    ASSERT_NE(CustomerSpawner::Instance, nullptr);
    EXPECT_EQ(CustomerSpawner::Instance->isSpawning, open);
    world->Advance(CustomerSpawner::Instance->spawnInterval + 1.0f);
    if (open)
      EXPECT_GT(Customers(), 0);
    else
      EXPECT_EQ(Customers(), 0);
  }
}

TEST_F(ShopVisitTest, PausingWhileLoadingNeitherStopsTheLoadNorStaysOpen) {
  Press(*world, engine::Key::Escape);
  Click("HUD/PauseMenu/Window/Restart");
  // Escape twice and the pause button, all on the loading screen.
  Press(*world, engine::Key::Escape);
  Press(*world, engine::Key::Escape);
  if (auto* pause = engine::ui::Find<engine::ui::Button>(world->scene(), "HUD/Pause")) pause->Press();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  world->Advance(LoadingManager::kMinimumSeconds + 1.0f);
  ASSERT_EQ(world->scene().name(), scenes::kShopScene);
  ASSERT_NE(ShopHud::Instance, nullptr);
  EXPECT_EQ(world->scene().Find("HUD/Loading Screen"), nullptr) << "the loading screen is still up";
  EXPECT_EQ(world->scene().Find("HUD/PauseMenu"), nullptr) << "a pause menu is left open";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// Escape over any screen (here a pack being opened) shows the pause menu on top.
TEST_F(ShopVisitTest, ThePauseMenuIsDrawnAboveEveryOtherScreen) {
  engine::SceneObject* opening = world->scene().FindIncludingInactive("Card Opening");
  ASSERT_NE(opening, nullptr);
  opening->SetActive(true);
  world->Step();
  Press(*world, engine::Key::Escape);
  ASSERT_NE(world->scene().Find("HUD/PauseMenu"), nullptr);
  const int pause = world->scene().Find("HUD")->GetComponent<engine::ui::Canvas>()->sortOrder;
  for (engine::ui::Canvas* canvas : world->scene().FindObjectsOfType<engine::ui::Canvas>())
    if (canvas->object().name != "HUD" && canvas->object().name != "Ads") {
      EXPECT_LT(canvas->sortOrder, pause) << canvas->object().name;
    }
  Press(*world, engine::Key::Escape);
  EXPECT_EQ(world->scene().Find("HUD")->GetComponent<engine::ui::Canvas>()->sortOrder, 1)
      << "back in its place";
}

// F11 is the settings' full-screen switch: the stored setting and the open
// Settings dialog follow it.
TEST_F(ShopVisitTest, FullScreenByKeyIsKeptAndShownInTheSettings) {
  Press(*world, engine::Key::Escape);
  Click("HUD/PauseMenu/Window/Settings");
  auto* toggle = engine::ui::Find<engine::ui::Toggle>(world->scene(), "HUD/SettingsPanel/Window/FullScreen");
  ASSERT_NE(toggle, nullptr);
  const bool before = toggle->isOn();
  for (bool expected : {!before, before}) {
    GameSettings::ToggleFullScreen();  // what the desktop loop does on F11
    world->Step();
    EXPECT_EQ(engine::Screen::fullScreen(), expected);
    EXPECT_EQ(toggle->isOn(), expected);
    EXPECT_EQ(GameSettings::Load().fullScreen, expected);
  }
}

// A card laid on a display table stays the player's until a customer pays
// for it: leaving the shop, by Restart or by quitting, finds it on its table,
// and My cards counts it apart from those in hand.
TEST_F(ShopVisitTest, CardsOnTheTablesStayOnTheirTablesAfterLeavingTheShop) {
  const std::filesystem::path folder = engine::testing::MakeTempFolder("pp-visit");
  world.reset();
  world = StartShop(folder);
  for (int i = 0; i < 3; ++i) PlayerPrefManager::AddPurchasedCard(CardCatalogue::Cards()[i]);
  auto display = [&] {
    return ShopHud::Instance->cardCollectionDisplay->GetComponent<CardCollectionDisplay>();
  };
  auto layOne = [&](const char* slotPath) {
    auto* slot = world->scene().Find(slotPath)->GetComponent<TableSlot>();
    ShopHud::Instance->SetCardCollectionDisplay(true);
    display()->ShowForTableCard(slot);
    world->Step();
    ASSERT_FALSE(display()->instantiatedCards.empty());
    ASSERT_TRUE(display()->instantiatedCards.front()->GetComponent<CardUI>()->cardButton->Press());
    world->Step();
    EXPECT_FALSE(slot->IsAvailable());
  };
  layOne("Display Table 1/Slot 1");
  EXPECT_EQ(CardCollectionDisplay::CardsInHand(world->scene()).size(), 2u);
  auto onTable = [&](const char* slotPath) {
    return !world->scene().Find(slotPath)->GetComponent<TableSlot>()->IsAvailable();
  };
  Restart();
  EXPECT_EQ(CardCollectionDisplay::CardsInHand(world->scene()).size(), 2u) << "after Restart";
  EXPECT_TRUE(onTable("Display Table 1/Slot 1"));

  layOne("Display Table 1/Slot 2");
  world.reset();  // quitting
  world = StartShop(folder);
  EXPECT_EQ(CardCollectionDisplay::CardsInHand(world->scene()).size(), 1u) << "after quitting";
  EXPECT_TRUE(onTable("Display Table 1/Slot 1"));
  EXPECT_TRUE(onTable("Display Table 1/Slot 2"));
  EXPECT_EQ(PlayerPrefManager::GetPurchasedCards().size(), 3u);
  world.reset();
  std::filesystem::remove_all(folder);
}

}  // namespace game::testing
