/*
 * Checks the objective line on the HUD against the state behind it, first the wording of each
 * state and then the moves through picking up, stocking and reordering. The tests write
 * currentState directly or act on the real boxes, shelf and order manager, then step the world and
 * read the line back. The step matters because the line is brought up to date by a frame, not by
 * the action itself. The last test looks at the flags that the same shop actions raise for the
 * tutorial.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/ordering/OrderManager.h"
#include "game/shop/ordering/ShopManager.h"
#include "tests/game/shop/guidance/GuidanceFixture.h"
#include "tests/support/ObjectiveLineTests.h"

namespace game::testing {

using S = ShopObjectiveState;

struct ShopLine {
  using Manager = StoreObjectiveManager;
  using State = S;
  static std::string Text(S state) { return ShopObjectiveText(state); }
  static constexpr std::pair<S, const char*> kLines[] = {
      {S::None, ""},
      {S::PickBox, "Pick up the box."},
      {S::PlaceItem, "Place the item at rack."},
      {S::OpenShop, "Open your shop for customers."},
      {S::EnterCounter, "Enter the counter area."},
      {S::ServeCustomer, "Serve the customers."},
      {S::PlaceOrder, "Place the order."},
  };
};
INSTANTIATE_TYPED_TEST_SUITE_P(Shop, ObjectiveLineTest, ShopLine);

class ShopObjectiveTest : public GuidanceFixture {};

TEST_F(ShopObjectiveTest, ANewShopShowsPickUpTheBoxFromTheFirstFrame) {
  OpenShop();
  world->Step();
  EXPECT_EQ(Objective(), "Pick up the box.");
}

TEST_F(ShopObjectiveTest, TheFirstBoxPickedUpAsksToStockAndASecondChangesNothing) {
  // The 1 stores the tutorial as played, so none runs beside the objective line.
  OpenShop(-1, 1);
  world->Step(2);
  std::vector<Box*> boxes = scene().FindObjectsOfType<Box>();
  ASSERT_GE(boxes.size(), 2u);
  PlayerInteraction* player = ShopHud::Instance->playerInteraction.get();
  ASSERT_NE(player, nullptr);
  // Interact is called directly here, so the box the player is aiming at has to be named by hand
  // first.
  player->interactedItem = boxes[0]->object();
  boxes[0]->Interact();
  world->Step();
  EXPECT_EQ(StoreObjectiveManager::Instance->currentState, S::PlaceItem);
  EXPECT_EQ(Objective(), "Place the item at rack.");

  player->interactedItem = boxes[1]->object();
  boxes[1]->Interact();
  world->Step();
  EXPECT_EQ(StoreObjectiveManager::Instance->currentState, S::PlaceItem);
  // With the hands full, the second Interact neither swaps the box nor moves the state on.
  EXPECT_EQ(player->pickedObject.get(), &boxes[0]->object());
}

// A full box emptied onto an empty shelf fills it.
TEST_F(ShopObjectiveTest, FillingAShelfMovesTheLineOnByWhetherTheShopIsOpen) {
  const std::pair<bool, const char*> cases[] = {{true, "Enter the counter area."},
                                                {false, "Open your shop for customers."}};
  for (auto [open, expected] : cases) {
    OpenShop(-1, 1);
    world->Step(2);
    ShopManager::isShopOpen = open;
    auto* objectives = StoreObjectiveManager::Instance;
    objectives->currentState = S::PlaceItem;
    // This frame puts the PlaceItem line on the HUD, which the check just after filling relies on.
    world->Step();
    Shelf* shelf = Find("Rack 1/Shelf 2")->GetComponent<Shelf>();
    Box* box = scene().FindObjectsOfType<Box>().front();
    while (box->HasItem() && !shelf->IsFull()) shelf->TryPlace(box);
    // The loop also ends when the box runs out, so this proves that one box was enough.
    ASSERT_TRUE(shelf->IsFull());
    EXPECT_EQ(Objective(), "Place the item at rack.") << "shows on the next frame";
    world->Step();
    EXPECT_EQ(Objective(), expected) << (open ? "open" : "closed");
  }
}

TEST_F(ShopObjectiveTest, ADeliveryRestartsTheCycleOnlyAfterPlaceOrder) {
  // A delivery while customers are being served leaves the state alone; after PlaceOrder it goes
  // back to PickBox.
  const std::pair<S, S> cases[] = {{S::ServeCustomer, S::ServeCustomer}, {S::PlaceOrder, S::PickBox}};
  for (auto [before, after] : cases) {
    OpenShop(-1, 1);
    world->Step(2);
    ASSERT_NE(OrderManager::Instance, nullptr);
    StoreObjectiveManager::Instance->currentState = before;
    world->Step();
    // Calling SpawnPackage directly brings the delivery without a cart, a payment or the wait.
    OrderManager::Instance->SpawnPackage();
    world->Step();
    EXPECT_EQ(StoreObjectiveManager::Instance->currentState, after) << static_cast<int>(before);
    EXPECT_EQ(Objective(), ShopObjectiveText(after));
  }
}

TEST_F(ShopObjectiveTest, TheDoorAndTheLaptopReportToTheTutorial) {
  OpenShop();
  world->Step(2);
  ShopManager::Instance->OpenShop();
  // Read with no frame in between, so the flag has to change inside the call itself.
  EXPECT_TRUE(StoreTutorialManager::isShopOpen.get());
  ShopManager::Instance->CloseShop();
  EXPECT_FALSE(StoreTutorialManager::isShopOpen.get());
  OrderManager::Instance->SpawnPackage();
  // The flag marks the delivery, not the moment of ordering.
  EXPECT_TRUE(StoreTutorialManager::isOrderPlaced.get());
}

}  // namespace game::testing
