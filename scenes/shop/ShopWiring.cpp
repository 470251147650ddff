// Where the shop's presentation listens to the model: the HUD, the audio,
// the tutorial, the objective line, analytics and ads learn what happened in
// the trade from the model's events, so that no gameplay component calls
// them. The run-wide managers are read when an event comes, as a scene may
// start before one of them is placed.
#include <fmt/format.h>

#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameAnalytics.h"
#include "game/shop/guidance/StoreObjectiveManager.h"
#include "game/shop/guidance/StoreTutorialManager.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/model/ShopModel.h"
#include "scenes/shop/ShopParts.h"

namespace scenes::shop {

using namespace game;

namespace {

AudioManager* Audio() {
  return AudioManager::Instance;
}

void WireOrdering(ShopModelHost& host, ShopModel& model, ShopHud& hud) {
  model.laptopReady.Listen(host, [](const LaptopReady&) {
    if (AdsManager::Instance) AdsManager::Instance->ShowBannerAd();
  });
  model.laptopShown.Listen(host, [&hud](const LaptopShown& e) {
    if (Audio()) Audio()->PlayLaptopSound();
    // The HUD stays away while the delivery's countdown is up instead.
    if (e.shown || !e.orderOnItsWay) hud.SetGameplayUICanvas(!e.shown);
  });
  model.cartChanged.Listen(host, [](const CartChanged& e) {
    if (!Audio()) return;
    if (e.cleared)
      Audio()->PlayPickSound();
    else
      Audio()->PlayAddToCartSound();
  });
  model.orderRefused.Listen(host, [](const OrderRefused&) {
    if (Audio()) Audio()->PlayWrongSound();
  });
  model.deliverySkipAsked.Listen(host, [](const DeliverySkipAsked&) {
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd(RewardType::SkipTimer, 0);
  });
  AdsManager::ListenForSkipTimer(host, [&model] { model.SkipDelivery(); });
  model.orderDelivered.Listen(host, [&hud](const OrderDelivered&) {
    if (StoreTutorialManager::Instance) StoreTutorialManager::isOrderPlaced = true;
    if (StoreObjectiveManager::Instance)
      StoreObjectiveManager::Instance->SetState(ShopObjectiveState::PickBox);
    hud.SetGameplayUICanvas(true);
  });
  model.shopOpened.Listen(host, [](const ShopOpened& e) {
    if (e.byToggle && Audio()) Audio()->PlayPongSound();
    if (StoreTutorialManager::Instance) StoreTutorialManager::isShopOpen = e.open;
    if (e.open && GameAnalytics::Instance) GameAnalytics::Instance->LogOpenShopEvent();
  });
}

void WirePurchases(ShopModelHost& host, ShopModel& model, ShopHud& hud) {
  model.nothingToBuy.Listen(host, [](const NothingToBuy& e) {
    if (e.atRack && GameAnalytics::Instance) GameAnalytics::Instance->LogCustomerLeavedWithNoPurchasedEvent();
    // A customer who leaves empty-handed sends the player back to ordering stock.
    StoreObjectiveManager* objectives = StoreObjectiveManager::Instance;
    if (objectives && objectives->currentState == ShopObjectiveState::ServeCustomer)
      objectives->currentState = ShopObjectiveState::PlaceOrder;
  });
  model.gamePlayedAtTable.Listen(host, [](const GamePlayedAtTable&) {
    if (GameAnalytics::Instance) GameAnalytics::Instance->LogPlayedOnTableEvent();
  });
  // The plate turning red is easy to miss: say why nobody comes any more.
  model.shopClosedEmpty.Listen(host, [&hud](const ShopClosedEmpty& e) {
    hud.ShowNoticeUntilShopOpens(
        fmt::format("{} is empty, so the shop has closed: restock it and open the door.", e.rack));
  });
}

void WireCheckout(ShopModelHost& host, ShopModel& model, ShopHud& hud) {
  model.counterSeated.Listen(host, [&hud](const CounterSeated& e) {
    if (e.seated) hud.SetInteractButton(false, "");
    if (Audio()) Audio()->PlayPongSound();
    if (!e.seated) return;
    // Takes effect only where the objective line waits for the counter.
    if (StoreObjectiveManager::Instance)
      StoreObjectiveManager::Instance->SetState(ShopObjectiveState::ServeCustomer);
    if (StoreTutorialManager::Instance) StoreTutorialManager::isEnterCheckout = true;
  });
  model.counterControls.Listen(host, [&hud](const CounterControls& e) {
    hud.SetJotStickButton(!e.seated);
    if (!e.holdingBox) hud.SetThrowButton(false);
    hud.SetPutBackButton(false);
    hud.SetPickAndPlaceButton(false);
    hud.SetRunButton(false);
    hud.SetExitButton(e.seated);
  });
  model.itemBagged.Listen(host, [](const ItemBagged&) {
    if (Audio()) Audio()->PlayPickSound();
  });
  model.paymentReached.Listen(host, [](const PaymentReached&) {
    if (Audio()) Audio()->PlayPickSound();
  });
  model.paymentScreen.Listen(host, [&hud](const PaymentScreen& e) {
    if (e.byCash)
      hud.SetCashSystemCanvas(e.shown);
    else
      hud.SetCalculatorCanvas(e.shown);
  });
  model.paymentKeyed.Listen(host, [](const PaymentKeyed&) {
    if (Audio()) Audio()->PlayPickSound();
  });
  model.changeGiven.Listen(host, [](const ChangeGiven& e) {
    if (!Audio()) return;
    // Coins clink, notes rustle.
    if (e.piece < Money::Cents(100))
      Audio()->PlayCoinDropSound();
    else
      Audio()->PlayCashDropSound();
  });
  // The register says what change is due on its screen; only the keypad sounds wrong.
  model.paymentRefused.Listen(host, [](const PaymentRefused& e) {
    if (!e.byCash && Audio()) Audio()->PlayWrongSound();
  });
  model.paymentTaken.Listen(host, [](const PaymentTaken&) {
    if (Audio()) Audio()->PlayCheckoutSound();
  });
  model.customerServed.Listen(host, [&hud](const CustomerServed& e) {
    // Every second customer served brings an interstitial.
    if (e.servedHere % 2 == 0 && AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
    hud.UpdateCustomerServedCounter();
    if (GameAnalytics::Instance) GameAnalytics::Instance->LogCustomerServedEvent();
    if (StoreTutorialManager::Instance) {
      StoreTutorialManager::TotalCustomerServed = StoreTutorialManager::TotalCustomerServed + 1;
      if (StoreTutorialManager::TotalCustomerServed > 1) StoreTutorialManager::isPerformCheckouts = true;
    }
  });
}

}  // namespace

void WireShop(ShopModelHost& host, ShopHud& hud) {
  // The listeners belong to the model's host: they go with the scene.
  WireOrdering(host, host.model, hud);
  WireCheckout(host, host.model, hud);
  WirePurchases(host, host.model, hud);
}

}  // namespace scenes::shop
