#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/hud/HUDHandler.h"
#include "game/shop/ordering/OrderManager.h"
#include "game/shop/ordering/ShopManager.h"
#include "tests/game/shop/guidance/GuidanceFixture.h"

namespace game::testing {

using S = ShopObjectiveState;

TEST(ShopObjectiveText, EachStateHasItsLine) {
  const std::pair<S, const char*> cases[] = {
      {S::None, ""},
      {S::PickBox, "Pick up the box."},
      {S::PlaceItem, "Place the item at rack."},
      {S::OpenShop, "Open your shop for customers."},
      {S::EnterCounter, "Enter the counter area."},
      {S::ServeCustomer, "Serve the customers."},
      {S::PlaceOrder, "Place the order."},
      {static_cast<S>(7), "Unknown objective."},
      {static_cast<S>(-1), "Unknown objective."},
  };
  for (auto [state, text] : cases) EXPECT_EQ(ShopObjectiveText(state), text) << static_cast<int>(state);
}

// A lone manager with its label, in an otherwise empty scene.
class ObjectiveManagerTest : public ::testing::Test {
 protected:
  StoreObjectiveManager& Make(S initial) {
    engine::SceneObject& o = world.scene().CreateObject("Objectives");
    auto& manager = o.AddComponent<StoreObjectiveManager>();
    manager.currentState = initial;
    label = &world.scene().CreateObject("Label").AddComponent<engine::ui::Text>();
    manager.objectiveTextUI = *label;
    return manager;
  }
  engine::testing::TestWorld world;
  engine::ui::Text* label = nullptr;
};

TEST_F(ObjectiveManagerTest, SetStateTakesOnlyTheNextStateOfTheCycle) {
  struct Case {
    S from, asked, expected;
  };
  const Case cases[] = {
      {S::PickBox, S::PlaceItem, S::PlaceItem},
      {S::PlaceItem, S::OpenShop, S::OpenShop},
      {S::EnterCounter, S::ServeCustomer, S::ServeCustomer},
      {S::ServeCustomer, S::PlaceOrder, S::PlaceOrder},
      {S::PlaceOrder, S::PickBox, S::PickBox},            // the cycle restarts
      {S::PlaceItem, S::ServeCustomer, S::PlaceItem},     // a jump ahead is refused
      {S::PlaceItem, S::PlaceItem, S::PlaceItem},         // a second box pick-up
      {S::ServeCustomer, S::PickBox, S::ServeCustomer},   // a delivery mid-service
      {S::OpenShop, S::PlaceItem, S::OpenShop},           // never backwards
      {S::PlaceOrder, static_cast<S>(7), S::PlaceOrder},  // nothing past the last state
  };
  StoreObjectiveManager& manager = Make(S::PickBox);
  world.Step();
  for (const Case& c : cases) {
    manager.currentState = c.from;
    manager.SetState(c.asked);
    EXPECT_EQ(manager.currentState, c.expected)
        << static_cast<int>(c.from) << " asked " << static_cast<int>(c.asked);
  }
}

TEST(StoreObjectiveManagerStart, TurnsNoneAndPlaceOrderIntoPickBox) {
  const std::pair<S, S> cases[] = {
      {S::None, S::PickBox}, {S::PlaceOrder, S::PickBox}, {S::ServeCustomer, S::ServeCustomer}};
  for (auto [initial, expected] : cases) {
    engine::testing::TestWorld fresh;
    engine::SceneObject& o = fresh.scene().CreateObject("Objectives");
    auto& manager = o.AddComponent<StoreObjectiveManager>();
    manager.currentState = initial;
    auto& text = fresh.scene().CreateObject("Label").AddComponent<engine::ui::Text>();
    manager.objectiveTextUI = text;
    fresh.Step();
    EXPECT_EQ(manager.currentState, expected);
    EXPECT_EQ(text.text, ShopObjectiveText(expected));
  }
}

TEST_F(ObjectiveManagerTest, ADirectWriteShowsOnTheNextFrame) {
  StoreObjectiveManager& manager = Make(S::ServeCustomer);
  world.Step();
  manager.currentState = S::PlaceOrder;  // what a customer who finds nothing does
  EXPECT_EQ(label->text, "Serve the customers.");
  world.Step();
  EXPECT_EQ(label->text, "Place the order.");
  EXPECT_EQ(manager.previousState, S::PlaceOrder);
}

TEST_F(ObjectiveManagerTest, ASecondManagerRemovesItself) {
  StoreObjectiveManager& first = Make(S::None);
  engine::SceneObject& made = world.scene().CreateObject("More Objectives");
  made.AddComponent<StoreObjectiveManager>();
  engine::Ref<engine::SceneObject> other = made;
  world.Step();
  EXPECT_EQ(StoreObjectiveManager::Instance, &first);
  EXPECT_FALSE(other) << "the second manager's object is still there";
}

class ShopObjectiveTest : public GuidanceFixture {};

TEST_F(ShopObjectiveTest, ANewShopShowsPickUpTheBoxFromTheFirstFrame) {
  OpenShop();
  world->Step();
  EXPECT_EQ(Objective(), "Pick up the box.");
}

TEST_F(ShopObjectiveTest, TheFirstBoxPickedUpAsksToStockAndASecondChangesNothing) {
  OpenShop(-1, 1);
  world->Step(2);
  std::vector<Box*> boxes = scene().FindObjectsOfType<Box>();
  ASSERT_GE(boxes.size(), 2u);
  PlayerInteraction* player = HUDHandler::Instance->playerInteraction.get();
  ASSERT_NE(player, nullptr);
  player->interactedItem = boxes[0]->object();
  boxes[0]->Interact();
  world->Step();
  EXPECT_EQ(StoreObjectiveManager::Instance->currentState, S::PlaceItem);
  EXPECT_EQ(Objective(), "Place the item at rack.");

  player->interactedItem = boxes[1]->object();
  boxes[1]->Interact();
  world->Step();
  EXPECT_EQ(StoreObjectiveManager::Instance->currentState, S::PlaceItem);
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
    world->Step();
    Shelf* shelf = Find("Rack 1/Shelf 2")->GetComponent<Shelf>();
    Box* box = scene().FindObjectsOfType<Box>().front();
    while (box->HasItem() && !shelf->IsFull()) shelf->TryPlace(box);
    ASSERT_TRUE(shelf->IsFull());
    EXPECT_EQ(Objective(), "Place the item at rack.") << "shows on the next frame";
    world->Step();
    EXPECT_EQ(Objective(), expected) << (open ? "open" : "closed");
  }
}

TEST_F(ShopObjectiveTest, ADeliveryRestartsTheCycleOnlyAfterPlaceOrder) {
  const std::pair<S, S> cases[] = {{S::ServeCustomer, S::ServeCustomer}, {S::PlaceOrder, S::PickBox}};
  for (auto [before, after] : cases) {
    OpenShop(-1, 1);
    world->Step(2);
    ASSERT_NE(OrderManager::Instance, nullptr);
    StoreObjectiveManager::Instance->currentState = before;
    world->Step();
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
  EXPECT_TRUE(StoreTutorialManager::isShopOpen.get());
  ShopManager::Instance->CloseShop();
  EXPECT_FALSE(StoreTutorialManager::isShopOpen.get());
  OrderManager::Instance->SpawnPackage();
  EXPECT_TRUE(StoreTutorialManager::isOrderPlaced.get());
}

}  // namespace game::testing
