#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "game/cards/CardUI.h"
#include "game/shop/GameConstants.h"
#include "game/shop/cards/CardCollectionDisplay.h"
#include "game/shop/checkout/Calculator.h"
#include "game/shop/checkout/CashSystem.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/checkout/Payment.h"
#include "game/shop/customers/CustomerPayment.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/ordering/ItemUIHandler.h"
#include "game/shop/ordering/OrderManager.h"
#include "game/shop/ordering/OrderMenuUI.h"
#include "game/shop/ordering/ShopManager.h"
#include "tests/game/shop/PlayerDriver.h"
#include "tests/game/shop/guidance/GuidanceFixture.h"
#include "tests/support/Cash.h"

namespace game::testing {

// A scripted player: stands, looks and presses keys the way a player does.
class PlaythroughTest : public GuidanceFixture {
 protected:
  engine::SceneObject& PlayerObject() { return *Find("Player"); }
  engine::FirstPersonController& Controller() {
    return *PlayerObject().GetComponent<engine::FirstPersonController>();
  }
  engine::ScriptedInput& Script() { return *engine::Input::Current().scripted(); }

  void StandBefore(glm::vec3 target, glm::vec3 from) { game::testing::StandBefore(*world, target, from); }
  void LookAt(glm::vec3 target) { game::testing::LookAt(*world, target); }
  void Press(engine::Key key) { game::testing::Press(*world, key); }
  glm::vec3 At(const char* path, glm::vec3 offset = glm::vec3(0)) {
    engine::SceneObject* o = Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->transform().position() + offset : offset;
  }
  void PressButton(const char* path) {
    auto* button = engine::ui::Find<engine::ui::Button>(scene(), path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->Press()) << path;
    world->Step(2);
  }
  // Seated at the counter: a tap on the screen where the counter's view sees this point.
  void TapAt(glm::vec3 point) {
    auto* counter = scene().FindObjectOfType<CounterManager>(true);
    ASSERT_TRUE(counter && counter->counterPlayer);
    auto* camera = counter->counterPlayer->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    Script().Tap({screen.x, screen.y});
    world->Step(3);
  }
  void SitAtTheCounter() {
    const glm::vec3 counter = At("Counter", {0, 1.0f, 0});
    StandBefore(counter, counter + glm::vec3(1.4f, 0, 0));
    Press(engine::Key::F);
  }
  void OpenAtTheSign() {
    const glm::vec3 sign = At("Door/Sign Plate");
    StandBefore(sign, sign + glm::vec3(0, 0, -2.0f));
    Press(engine::Key::F);
  }
  void ReopenTheShop() {
    if (Shown("HUD/Gameplay/Exit")) PressButton("HUD/Gameplay/Exit");
    world->Advance(0.3f);
    OpenAtTheSign();
    EXPECT_TRUE(ShopManager::isShopOpen);
    SitAtTheCounter();
    EXPECT_TRUE(CounterManager::isPlayerOnCounter);
  }
  // The next customer up, served as a player does: its items tapped into the
  // bag, its card or cash tapped, then the bill keyed from the keypad's screen
  // or the change the register's screen asks for laid out, and paid. Returns
  // what the customer paid.
  Money ServeTheNextCustomer() {
    auto* counter = scene().FindObjectOfType<CounterManager>(true);
    EXPECT_NE(counter, nullptr);
    if (!counter) return {};
    // A customer who finds an empty rack closes the shop, and the notice says
    // so: the player gets up, opens the door again and sits back down.
    for (int reopened = 0;; ++reopened) {
      EXPECT_TRUE(world->RunUntil([&] { return !counter->itemOnCounter.empty() || !ShopManager::isShopOpen; },
                                  240.0f))
          << "no customer laid out its items";
      if (!counter->itemOnCounter.empty()) break;
      if (reopened == 8) {
        ADD_FAILURE() << "the shop keeps closing";
        return {};
      }
      EXPECT_TRUE(Shown("HUD/Gameplay/Notice")) << "the player is told why the shop closed";
      ReopenTheShop();
    }
    const std::vector<engine::Ref<Item>> items(counter->itemOnCounter.begin(), counter->itemOnCounter.end());
    for (auto& item : items)
      if (item) TapAt(item->transform().position());
    world->Advance(0.6f);
    EXPECT_TRUE(counter->isAwaitingPayment()) << "every item bagged";
    const Money bill = counter->TotalBill();
    StoreNPCController* customer = counter->currentCustomer.get();
    engine::SceneObject* payment =
        customer && customer->customerPayment ? customer->customerPayment->payment.get() : nullptr;
    EXPECT_NE(payment, nullptr) << "the customer holds out its payment";
    if (!payment) return {};
    const bool byCash = payment->GetComponent<Payment>()->byCash;
    TapAt(payment->transform().position());
    if (byCash) {
      EXPECT_TRUE(Shown("HUD/Register"));
      // "Changes: $3.65" on the register's screen.
      const std::string due = counter->GetCashSystem()->changeToGiveText->text;
      const size_t dollar = due.find('$');
      EXPECT_NE(dollar, std::string::npos) << due;
      int64_t left = dollar == std::string::npos ? 0 : std::llround(std::stod(due.substr(dollar + 1)) * 100);
      const char* names[] = {"50", "20", "10", "5", "1", "0.5", "0.2", "0.1", "0.05", "0.01"};
      const int64_t cents[] = {5000, 2000, 1000, 500, 100, 50, 20, 10, 5, 1};
      for (int i = 0; i < 10; ++i)
        for (; left >= cents[i]; left -= cents[i])
          PressButton((std::string("HUD/Register/Give ") + names[i]).c_str());
      PressButton("HUD/Register/Pay");
    } else {
      EXPECT_TRUE(Shown("HUD/Keypad"));
      for (char c : counter->GetCalculator()->totalBillText->text)
        PressButton((std::string("HUD/Keypad/Key ") + c).c_str());
      PressButton("HUD/Keypad/Deduct");
    }
    EXPECT_FALSE(Shown("HUD/Register"));
    EXPECT_FALSE(Shown("HUD/Keypad"));
    CloseFullScreenAd(*world);  // every second sale brings one
    world->Advance(1.1f);
    return bill;
  }
  int Step() { return tutorial() ? tutorial()->currentStepIndex : -1; }
  void ExpectStep(int step) {
    world->Step();
    ASSERT_EQ(Step(), step) << TutorialText();
    EXPECT_EQ(TutorialText(), tutorial()->tutorialSteps[step].objectiveText);
  }
};

TEST_F(PlaythroughTest, AFirstTimePlayerIsLedThroughTheTradeAndTheNextRunStartsWithoutTheTutorial) {
  const auto dataDir = engine::testing::MakeTempFolder("pp-playthrough");
  std::string objectiveLeft;
  {
    engine::testing::TestWorld::Options options;
    options.dataDir = dataDir;
    world = std::make_unique<engine::testing::TestWorld>(options);
    testsupport::SetCash(35);
    world->Step();
    ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
    world->Step();

    // The opening glide; the space bar hands over at once.
    ASSERT_TRUE(Shown("Opening Cutscene"));
    Press(engine::Key::Space);
    world->Step(2);
    ASSERT_TRUE(Shown("Player"));
    EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(500));
    ExpectStep(0);

    // 0, 1: the mouse turns the view (the pointer is captured), WASD walks.
    Script().MoveMouseBy({40, 0});
    world->Step(2);
    ExpectStep(1);
    Script().PressKey(engine::Key::W, 0.3f);
    world->Advance(0.4f);
    ExpectStep(2);

    // 2: a box of basic packs at the delivery point.
    Box* box = PickUpBox(*world, ItemType::BasicPack);
    ASSERT_NE(box, nullptr);
    ExpectStep(3);
    EXPECT_EQ(Objective(), "Place the item at rack.");

    // 3: the whole box onto Rack 1's second shelf, which it fills.
    Shelf* shelf = Find("Rack 1/Shelf 2")->GetComponent<Shelf>();
    const glm::vec3 shelfAt = At("Rack 1/Shelf 2", {0, 0.2f, 0});
    StandBefore(shelfAt, shelfAt + glm::vec3(0, 0, 1.6f));
    for (int i = 0; i < 12 && box->HasItem(); ++i) Press(engine::Key::E);
    world->Advance(0.6f);
    EXPECT_TRUE(shelf->IsFull());
    ExpectStep(4);
    EXPECT_EQ(Objective(), "Open your shop for customers.");

    // 4: the full shelf's ad watched, the empty box is thrown away.
    CloseFullScreenAd(*world);
    Press(engine::Key::Q);
    ExpectStep(5);

    // 5: the shelf's price on the panel.
    LookAt(shelf->priceTag->transform().position());
    Press(engine::Key::F);
    ASSERT_TRUE(Shown("HUD/PricePanel"));
    PressButton("HUD/PricePanel/Window/Done");
    ExpectStep(6);

    // 6, 7: a pack off the shelf into the card holder, and open it.
    LookAt(shelfAt);
    EXPECT_TRUE(Shown("HUD/Gameplay/PickDeck")) << "offered once the rack is priced";
    Press(engine::Key::R);
    ExpectStep(7);
    Press(engine::Key::Z);
    ExpectStep(8);
    ASSERT_TRUE(world->RunUntil([] { return GameConstants::isPlayerCanInteract.get(); }, 60.0f))
        << "the pack's cards are all shown";
    world->Advance(0.5f);
    ASSERT_FALSE(PlayerPrefManager::GetPurchasedCards().empty());
    CloseFullScreenAd(*world);  // the one after the opening

    // 8: one of its cards on a display table.
    const glm::vec3 slotAt = At("Display Table 1/Slot 1", {0, 0.05f, 0});
    StandBefore(slotAt, slotAt + glm::vec3(0, 0, 1.3f));
    Press(engine::Key::P);
    auto* display = scene().FindObjectOfType<CardCollectionDisplay>();
    ASSERT_NE(display, nullptr);
    ASSERT_FALSE(display->instantiatedCards.empty());
    auto* tile = display->instantiatedCards.front()->GetComponent<CardUI>();
    ASSERT_TRUE(tile && tile->cardButton);
    ASSERT_TRUE(tile->cardButton->Press());
    world->Advance(0.6f);
    ExpectStep(9);

    // 9: the card's price.
    LookAt(At("Display Table 1/Slot 1/Price Tag"));
    Press(engine::Key::F);
    ASSERT_TRUE(Shown("HUD/PricePanel"));
    PressButton("HUD/PricePanel/Window/Done");
    ExpectStep(10);

    // 10: the shop opens at the door sign.
    OpenAtTheSign();
    ExpectStep(11);

    // 11: a seat at the counter.
    SitAtTheCounter();
    ExpectStep(12);

    // 12: two customers served at the counter, whichever way they pay.
    const Money beforeSales = PlayerPrefManager::GetCash();
    const Money firstBill = ServeTheNextCustomer();
    EXPECT_GT(firstBill, Money());
    ExpectStep(12);
    const Money secondBill = ServeTheNextCustomer();
    EXPECT_GT(secondBill, Money());
    EXPECT_EQ(PlayerPrefManager::GetCash(), beforeSales + firstBill + secondBill);
    ExpectStep(13);

    // 13: up from the counter, and new stock ordered on the laptop; the delivery ends the tutorial.
    if (Shown("HUD/Gameplay/Exit")) PressButton("HUD/Gameplay/Exit");
    world->Advance(0.3f);
    const glm::vec3 laptop = At("Desk/Laptop", {0, 0.15f, 0});
    StandBefore(laptop, laptop + glm::vec3(0, 0, 1.2f));
    Press(engine::Key::F);
    world->Advance(1.1f);
    OrderMenuUI* menu = OrderMenuUI::Instance;
    ASSERT_NE(menu, nullptr);
    auto* plus = engine::ui::Find<engine::ui::Button>(menu->Rows().at(1)->transform(), "Plus");
    ASSERT_NE(plus, nullptr);
    ASSERT_TRUE(plus->Press());
    auto* place = engine::ui::Find<engine::ui::Button>(OrderManager::Instance->panel->transform(),
                                                       "Laptop/Screen/Bottom Bar/Place Order");
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(place->Press());
    EXPECT_LT(PlayerPrefManager::GetCash(), testsupport::Dollars(500));
    world->Advance(29.0f);
    EXPECT_EQ(Step(), 13) << "the stock is still on its way";
    ASSERT_TRUE(world->RunUntil([&] { return TutorialText() == "Tutorial Completed!"; }, 3.0f));
    world->Advance(3.1f);
    EXPECT_TRUE(Shown("HUD/Tutorial Complete"));
    EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(500));
    EXPECT_EQ(PlayerPrefManager::GetIsShopTutorialPlayed(), 1);
    PressButton("HUD/Tutorial Complete/Window/Keep Playing");
    EXPECT_FALSE(Shown("HUD/Tutorial Complete"));
    game::CashLedger::Add(testsupport::Dollars(12), game::CashReason::Sale);
    objectiveLeft = Objective();
  }
  world.reset();

  // The next run: straight to work, with the stored cash.
  engine::testing::TestWorld::Options options;
  options.dataDir = dataDir;
  world = std::make_unique<engine::testing::TestWorld>(options);
  world->Step();
  ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
  world->Step(2);
  EXPECT_EQ(scene().FindIncludingInactive("Opening Cutscene"), nullptr);
  EXPECT_EQ(tutorial(), nullptr);
  EXPECT_FALSE(Shown("HUD/Gameplay/Tutorial"));
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(512));
  EXPECT_EQ(TextAt("HUD/Gameplay/Cash/Amount"), "512");
  // The shop goes on where it was left, the objective line with it.
  EXPECT_EQ(Objective(), objectiveLeft);
  world.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

}  // namespace game::testing
