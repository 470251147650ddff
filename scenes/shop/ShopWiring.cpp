// Where the shop's presentation listens to the model: the HUD, the audio,
// the tutorial, the objective line, analytics and ads learn what happened in
// the trade from the model's events, so that no gameplay component calls
// them. The run-wide managers are read when an event comes, as a scene may
// start before one of them is placed.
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

}  // namespace

void WireShop(ShopModelHost& host, ShopHud& hud) {
  // The listeners belong to the model's host: they go with the scene.
  WireOrdering(host, host.model, hud);
}

}  // namespace scenes::shop
