/*
 * Starts the real shop scene for each test and wraps the ordering flow in short calls: open the
 * menu, press a row's or the menu's buttons, read the labels back, collect the boxes that arrive.
 * SetUp takes the order manager and the menu from their static Instance pointers, so it must start
 * the shop first. The world pointer owns the test world, while the other handles are plain
 * pointers into it and are of use only as long as it lives.
 */
#pragma once
// The real shop scene with handles on its laptop, order menu and door.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Text.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/floor/Box.h"
#include "game/shop/ordering/ItemUIHandler.h"
#include "game/shop/ordering/OrderManager.h"
#include "game/shop/ordering/OrderMenuUI.h"
#include "scenes/SceneRegistry.h"
#include "scenes/shop/ShopScene.h"
#include "tests/game/shop/PlayerDriver.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

class OrderingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world = StartShop();
    orders = OrderManager::Instance;
    menu = OrderMenuUI::Instance;
    ASSERT_NE(orders, nullptr);
    ASSERT_NE(menu, nullptr);
    cues = world->runtime().Get<engine::AudioSystem>().nullBackend();
    ASSERT_NE(cues, nullptr);
  }

  engine::Scene& scene() { return world->scene(); }

  ItemUIHandler& Row(int id) { return *menu->Rows().at(id); }
  engine::ui::Button& RowButton(int id, const char* name) {
    return *engine::ui::Find<engine::ui::Button>(Row(id).transform(), name);
  }
  // ASSERT_TRUE needs a void function, and a failed press leaves only this helper, not the test
  // that called it.
  void Plus(int id, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(RowButton(id, "Plus").Press());
  }
  void Minus(int id) { ASSERT_TRUE(RowButton(id, "Minus").Press()); }
  engine::ui::Button& MenuButton(const char* path) {
    auto* b = engine::ui::Find<engine::ui::Button>(orders->panel->transform(), path);
    EXPECT_NE(b, nullptr) << path;
    return *b;
  }
  // Calls the laptop directly, with no player or key press, then lets 1.1 seconds of game time
  // pass before the test goes on.
  void OpenMenu() {
    orders->Interact();
    world->Advance(1.1f);
  }
  void PlaceOrder() { MenuButton("Laptop/Screen/Bottom Bar/Place Order").Press(); }

  std::string Total() const { return menu->totalCostText->text; }
  std::string Status() const { return menu->statusText->text; }
  std::string Timer() const { return menu->orderTimerText->text; }
  // False both when there is no collider and when it is switched off.
  bool LaptopShapeOn() const { return orders->boxCollider && orders->boxCollider->enabled(); }

  std::vector<Box*> Boxes() { return scene().FindObjectsOfType<Box>(); }
  // Boxes made since `before` was taken, in creation order.
  std::vector<Box*> NewBoxes(const std::vector<Box*>& before) {
    // Boxes are told apart by address, so `before` has to come from the same loaded scene.
    std::vector<Box*> added;
    for (Box* b : Boxes())
      if (std::find(before.begin(), before.end(), b) == before.end()) added.push_back(b);
    return added;
  }

  std::unique_ptr<engine::testing::TestWorld> world;
  OrderManager* orders = nullptr;
  OrderMenuUI* menu = nullptr;
  engine::NullAudioBackend* cues = nullptr;
};

}  // namespace game::testing
