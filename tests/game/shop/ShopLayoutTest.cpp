// The shop's HUD and panels laid out at the window sizes a player may have,
// 4:3, 16:9 and wider: what a player reads or presses never overlaps
// something else, never leaves the window, and its text fits its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shop/guidance/StoreTutorialManager.h"
#include "game/shop/guidance/TutorialCardPlace.h"
#include "tests/game/shop/PlayerDriver.h"
#include "tests/support/LayoutCheck.h"

namespace game::testing {
namespace {

// The longest texts the game puts into labels whose text changes.
const std::pair<const char*, const char*> kLongestTexts[] = {
    {"HUD/Ordering/Order Menu/Laptop/Screen/Bottom Bar/Status", "Not enough money to place the order."},
    {"HUD/Gameplay/Notice/Text", "Rack 3 is empty, so the shop has closed: restock it and open the door."},
    {"HUD/Gameplay/Shop State/Text", "Shop closed"},
    {"HUD/Gameplay/Held/Text", "12 left"},
    {"HUD/Gameplay/Cash/Amount", "99999.99"},
    {"HUD/Ordering/Order Menu/Laptop/Screen/Bottom Bar/Total", "$10800.00"},
    {"HUD/Keypad/Bill", "1234.56"},
    {"HUD/Keypad/Display/Entry", "1234.56"},
    {"HUD/Register/Total", "Total $1234.56"},
    {"HUD/Register/Received", "Received $1234.56"},
    {"HUD/Register/Giving", "Giving: $1234.56"},
    {"HUD/Register/Changes", "Changes: $1234.56"},
    {"HUD/Register/Problem", "Change due: $99.99"},
    {"HUD/Keypad/Problem", "The bill is $1234.56"},
    {"HUD/Gameplay/Interact/Text", "Set Price"},
    {"HUD/Gameplay/PickAndPlace/Text", "Place"},
    {"Card Opening/Price/Amount", "$123.45"},
};

class ShopLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = StartShop();
    layout = std::make_unique<engine::testing::LayoutCheck>(*world);
    for (auto [path, text] : kLongestTexts) layout->SetText(path, text);
    // The laptop grows from nothing as it opens.
    layout->Object("HUD/Ordering/Order Menu").transform().SetLocalScale(glm::vec3(1));
  }

  std::unique_ptr<engine::testing::TestWorld> world;
  std::unique_ptr<engine::testing::LayoutCheck> layout;
};

TEST_F(ShopLayoutTest, NothingOverlapsFrom960x720Up) {
  // Walking: a button of each row of the action column that can be up at once
  // (run and jump are never offered), the tutorial card, the objective line, a notice.
  const std::vector<std::string> walking = {"HUD/Gameplay/Cash",       "HUD/Gameplay/Served",
                                            "HUD/Gameplay/Cards",      "HUD/Pause",
                                            "HUD/Gameplay/Objective",  "HUD/Gameplay/Tutorial",
                                            "HUD/Gameplay/Notice",     "HUD/Gameplay/PickAndPlace",
                                            "HUD/Gameplay/PutBack",    "HUD/Gameplay/Interact",
                                            "HUD/Gameplay/OpenDeck",   "HUD/Gameplay/Throw",
                                            "HUD/Gameplay/Shop State", "HUD/Gameplay/Held"};
  // The other screens, each with the pause button over it.
  const std::vector<std::vector<std::string>> screens = {
      walking,
      {"HUD/Gameplay/Cash", "HUD/Gameplay/Served", "HUD/Gameplay/Cards", "HUD/Gameplay/Objective",
       "HUD/Gameplay/Shop State", "HUD/Gameplay/Notice", "HUD/Gameplay/Exit",
       "HUD/Pause"},  // seated at the counter
      {"HUD/Ordering/Delivery Timer", "HUD/Pause"},
      {"HUD/PricePanel/Window", "HUD/Pause"},
      {"HUD/Ordering/Order Menu/Laptop", "HUD/Pause"},
      {"HUD/Card Collection/Window", "HUD/Pause"},
      {"HUD/Keypad", "HUD/Pause"},
      {"HUD/Register", "HUD/Pause"},
      {"HUD/PauseMenu/Window", "HUD/Pause"},
      {"HUD/SettingsPanel/Window"},
      {"HUD/Tutorial Complete/Window", "HUD/Pause"},
      // A pack opened: the card flies over the pack, its price and the hint below it.
      {"Card Opening/Pack Top", "Card Opening/Pack Bottom", "Card Opening/Price", "Card Opening/Hint"},
  };
  for (const std::string& p : layout->CheckScreens(screens)) ADD_FAILURE() << p;
}

// The steps that show the tutorial card low on the left: walking with a box
// in hand, and seated at the counter.
TEST_F(ShopLayoutTest, TheTutorialCardShownLowOverlapsNothingEither) {
  auto* place = layout->Object("HUD/Gameplay/Tutorial").GetComponent<TutorialCardPlace>();
  ASSERT_NE(place, nullptr);
  ASSERT_NE(StoreTutorialManager::Instance, nullptr);
  place->lowSteps = {StoreTutorialManager::Instance->currentStepIndex};
  world->Step();
  ASSERT_TRUE(place->isLow());
  layout->SetText("HUD/Gameplay/Tutorial/Text",
                  "Put a card on a display table: look at a slot and tap Place card.");
  const std::vector<std::vector<std::string>> screens = {
      {"HUD/Gameplay/Cash", "HUD/Gameplay/Served", "HUD/Gameplay/Cards", "HUD/Pause",
       "HUD/Gameplay/Objective", "HUD/Gameplay/Tutorial", "HUD/Gameplay/Notice", "HUD/Gameplay/PickAndPlace",
       "HUD/Gameplay/PutBack", "HUD/Gameplay/Interact", "HUD/Gameplay/OpenDeck", "HUD/Gameplay/Throw",
       "HUD/Gameplay/Shop State", "HUD/Gameplay/Held"},
      {"HUD/Gameplay/Cash", "HUD/Gameplay/Served", "HUD/Gameplay/Cards", "HUD/Gameplay/Objective",
       "HUD/Gameplay/Tutorial", "HUD/Gameplay/Shop State", "HUD/Gameplay/Notice", "HUD/Gameplay/Exit",
       "HUD/Pause"},
  };
  for (const std::string& p : layout->CheckScreens(screens)) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace game::testing
