#pragma once
// The real shop scene, with the counter, its panels and the HUD found, and
// customers made by hand that queue, lay out their items and hold out their
// payment without walking there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxShape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/shell/AdPanel.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/checkout/Calculator.h"
#include "game/shop/checkout/CashSpawner.h"
#include "game/shop/checkout/CashSystem.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/checkout/Payment.h"
#include "game/shop/customers/CustomerPayment.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/model/ShopModel.h"
#include "scenes/SceneRegistry.h"
#include "scenes/shop/ShopScene.h"
#include "scenes/shop/StockTemplates.h"
#include "tests/support/Cash.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

using engine::testing::TestWorld;

// A payment item as the customers hold them out: tappable, on the layer the
// counter's taps look at.
inline engine::Template TestPaymentTemplate(const char* name, bool byCash) {
  return {name, [byCash](engine::SceneObject& root) {
            root.SetLayer("Interactable");
            root.AddComponent<engine::BoxShape>(glm::vec3(0), glm::vec3(0.2f, 0.1f, 0.12f));
            root.AddComponent<Payment>().byCash = byCash;
          }};
}

class CheckoutFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    world = std::make_unique<TestWorld>();
    // A returning player, unless a test asks for the first visit with its
    // opening glide and tutorial.
    if (!firstVisit) PlayerPrefManager::SetIsShopTutorialPlayed(1);
    ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
    world->Step(2);
    counter = scene().FindObjectOfType<CounterManager>(true);
    ASSERT_NE(counter, nullptr);
    hud = ShopHud::Instance;
    ASSERT_NE(hud, nullptr);
    keypad = counter->GetCalculator();
    cash = counter->GetCashSystem();
    ASSERT_NE(keypad, nullptr);
    ASSERT_NE(cash, nullptr);
    audio = world->runtime().Get<engine::AudioSystem>().nullBackend();
    ASSERT_NE(audio, nullptr);
  }

  engine::Scene& scene() { return world->scene(); }
  engine::ScriptedInput& input() { return *engine::Input::Current().scripted(); }

  // A customer standing still, off the walkways, holding items of these prices.
  StoreNPCController& MakeCustomer(const std::string& name, const std::vector<float>& prices) {
    engine::SceneObject& o = scene().CreateObject(name);
    o.transform().SetPosition({-8, 0, -6});
    auto& customer = o.AddComponent<StoreNPCController>();
    customer.buyerKind = StoreNPCController::BuyerKind::Packs;
    engine::SceneObject& hand = scene().CreateObject("Hand", &o.transform());
    hand.transform().SetLocalPosition({0, 1.1f, -0.3f});
    customer.handTransform = hand.transform();
    auto& pay = hand.AddComponent<CustomerPayment>();
    pay.cashPrefab = TestPaymentTemplate("Cash Payment", true);
    pay.cardPrefab = TestPaymentTemplate("Card Payment", false);
    customer.customerPayment = pay;
    world->Step();
    for (float price : prices) {
      engine::SceneObject& itemObject =
          scene().Spawn(scenes::shop::ItemTemplate(ItemType::BasicPack), {-8, 1, -6});
      world->Step();
      Item* item = itemObject.GetComponent<Item>();
      item->sellPrice = testsupport::Dollars(price);
      item->transform().SetParent(&hand.transform(), false);
      customer.itemList.emplace_back(item);
    }
    customer.quantityOfItems = static_cast<int>(prices.size());
    return customer;
  }

  // The customer joins the queue as it does after picking, and stands on its spot.
  void JoinQueue(StoreNPCController& customer) {
    customer.currentQueueuIndex = counter->indexOfQueue;
    if (engine::Transform* spot = counter->GetQueueTransform(counter->indexOfQueue)) {
      customer.transform().SetPosition(spot->position());
      customer.transform().SetRotation(spot->rotation());
    }
    customer.counterQueue.emplace_back(customer.transform());
    counter->CustomerEnterQueue(customer.transform());
    ++counter->indexOfQueue;
    customer.isNPCReadyForCounter = true;
  }

  // As the counter's volume does when the customer steps up.
  void StepUp(StoreNPCController& customer) {
    counter->currentCustomer = customer;
    customer.GiveCashToPlayer();
    world->Step();
  }

  StoreNPCController& CustomerAtCounter(const std::string& name, const std::vector<float>& prices) {
    StoreNPCController& customer = MakeCustomer(name, prices);
    JoinQueue(customer);
    StepUp(customer);
    return customer;
  }

  // The counter's next payment-method draw gives this.
  void NextPaysBy(bool cash) { ShopModel::Of(scene()).SetDrawHistory(!cash, 2); }

  void SitDown() {
    counter->Interact();
    world->Step(2);
  }

  engine::Camera* CounterCamera() { return counter->counterPlayer->GetComponent<engine::Camera>(); }

  // A tap on the screen where the counter view sees this point.
  void TapAt(glm::vec3 world_point) {
    const glm::vec3 screen = CounterCamera()->WorldToScreenPoint(world_point);
    input().Tap({screen.x, screen.y});
    world->Step(3);
  }
  void TapItem(Item& item) { TapAt(item.transform().position()); }

  // Bags every item the customer laid out, by tapping it.
  void BagAll(StoreNPCController& customer) {
    for (auto& item : customer.itemList)
      if (item) TapItem(*item);
    world->Advance(0.6f);
  }

  engine::SceneObject* PaymentItem(StoreNPCController& customer) {
    return customer.customerPayment ? customer.customerPayment->payment.get() : nullptr;
  }

  bool Press(const std::string& path) {
    auto* button = engine::ui::Find<engine::ui::Button>(scene(), path);
    if (!button) {
      ADD_FAILURE() << "no button " << path;
      return false;
    }
    const bool pressed = button->Press();
    world->Step();
    return pressed;
  }
  void KeyIn(const std::string& entry) {
    for (char c : entry) Press(std::string("HUD/Keypad/Key ") + c);
  }
  void Deduct() { Press("HUD/Keypad/Deduct"); }
  void Give(const std::string& denomination) { Press("HUD/Register/Give " + denomination); }

  // Closes a full-screen ad, as the player does, once its close control is up.
  void CloseAd() {
    auto* panel = scene().FindObjectOfType<AdPanel>(true);
    if (!panel || !panel->fullScreen || !panel->fullScreen->activeInHierarchy()) return;
    world->RunUntil([&] { return panel->closeButton && panel->closeButton->object().activeInHierarchy(); },
                    10.0f);
    panel->Close();
    world->Step(2);
  }

  bool KeypadShown() const { return keypad->object().activeInHierarchy(); }
  bool RegisterShown() const { return cash->object().activeInHierarchy(); }
  int Sounds(const char* clip) const { return audio->Count(engine::AudioChannel::OneShot, clip); }
  int InterstitialRequests() const {
    return world->log().Count("Showing interstitial ad.") +
           world->log().Count("Interstitial ad is not ready yet.");
  }

  bool firstVisit = false;
  std::unique_ptr<TestWorld> world;
  CounterManager* counter = nullptr;
  ShopHud* hud = nullptr;
  Calculator* keypad = nullptr;
  CashSystem* cash = nullptr;
  engine::NullAudioBackend* audio = nullptr;
};

}  // namespace game::testing
