/*
 * Starts a fresh shop for each test and follows the references from the player to the card holder,
 * its opening screen and the animation controller, stopping at the first one missing. Tests act
 * through scripted input and world steps, then read the outcome from the saved collection, the
 * display, the table slots or the log. A test can call Load again with another data directory,
 * which replaces the world and looks the pointers up anew.
 */
#pragma once
// The real shop scene, with helpers to fill the card holder and the collection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/catalogue/CardCatalogue.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/GameConstants.h"
#include "game/shop/cards/CardAnimationController.h"
#include "game/shop/cards/CardAnimator.h"
#include "game/shop/cards/CardCollectionDisplay.h"
#include "game/shop/cards/CardOpenScreen.h"
#include "game/shop/floor/CardHolder.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/tables/TableSlot.h"
#include "scenes/SceneRegistry.h"
#include "scenes/shop/ShopScene.h"
#include "scenes/shop/StockTemplates.h"
#include "tests/game/shop/PlayerDriver.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

using engine::testing::TestWorld;

class CardsFixture : public ::testing::Test {
 protected:
  void SetUp() override { Load({}); }

  // A failed ASSERT only leaves this function. During SetUp that also keeps the test body from
  // running, but a test that calls Load itself carries on after it.
  void Load(std::filesystem::path dataDir) {
    world.reset();  // one runtime at a time
    world = StartShop(std::move(dataDir));
    player = world->scene().FindObjectOfType<PlayerInteraction>(true);
    ASSERT_NE(player, nullptr);
    holder = player->cardHolder.get();
    ASSERT_NE(holder, nullptr);
    screen = holder->cardOpenScreen.get();
    ASSERT_NE(screen, nullptr);
    controller = screen->cardAnimationController.get();
    ASSERT_NE(controller, nullptr);
  }

  engine::Scene& scene() { return world->scene(); }
  engine::ScriptedInput& input() { return *engine::Input::Current().scripted(); }

  void AddPack(ItemType type) {
    engine::SceneObject& pack = scene().Spawn(scenes::shop::ItemTemplate(type));
    world->Step();
    ASSERT_TRUE(holder->PutItemBack(pack));
  }

  void PressOpen() {
    input().PressKey(engine::Key::Z);
    world->Step(2);  // the key goes down on the next frame
  }

  std::vector<CardRef> Collection() { return PlayerPrefManager::GetPurchasedCards(); }
  int CollectionSize() { return static_cast<int>(Collection().size()); }
  // What "My cards" shows: the collection less the cards on the tables.
  std::vector<CardRef> InHand() { return CardCollectionDisplay::CardsInHand(scene()); }

  CardCollectionDisplay& Display() {
    return *ShopHud::Instance->cardCollectionDisplay->GetComponent<CardCollectionDisplay>();
  }
  // Slot(1, 2) looks up "Display Table 1/Slot 2", and finds it even while the table is inactive.
  TableSlot& Slot(int table, int slot) {
    auto* o = scene().FindIncludingInactive("Display Table " + std::to_string(table) + "/Slot " +
                                            std::to_string(slot));
    return *o->GetComponent<TableSlot>();
  }
  // Counts nth down on cards of the wanted type only: with nth 1 the first match lowers it to 0
  // and the second is returned. Gives null when there are too few.
  CardRef CatalogueCard(CardType type, int nth = 0) {
    for (const auto& c : CardCatalogue::Cards())
      if (c->cardType == type && nth-- == 0) return c;
    return nullptr;
  }

  // Counts matching lines, so a text that occurs twice in one line adds one.
  int LogCount(const std::string& text) {
    int n = 0;
    for (const auto& line : world->log().Lines())
      if (line.text.find(text) != std::string::npos) ++n;
    return n;
  }
  // A request counts whether or not an ad was ready, so both messages are added up.
  int AdRequests() {
    return LogCount("Showing interstitial ad.") + LogCount("Interstitial ad is not ready yet.");
  }

  // Owns the scene that the raw pointers below point into; they are valid only until the next
  // Load.
  std::unique_ptr<TestWorld> world;
  PlayerInteraction* player = nullptr;
  CardHolder* holder = nullptr;
  CardOpenScreen* screen = nullptr;
  CardAnimationController* controller = nullptr;
};

}  // namespace game::testing
