// What the shop floor's events play and count: the sounds, the tutorial's
// steps, the objective, the ads and the analytics. The HUD listens itself.
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameAnalytics.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/guidance/StoreObjectiveManager.h"
#include "game/shop/guidance/StoreTutorialManager.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/model/ShopModel.h"
#include "game/shop/ordering/ShopManager.h"
#include "scenes/shop/ShopParts.h"

namespace scenes::shop {

using namespace game;

namespace {

// Silent when there is no audio manager, so listeners can call it without a check of their own.
void Whip() {
  if (AudioManager::Instance) AudioManager::Instance->PlayWhipSound();
}

void InterstitialAd() {
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
}

// May return null; callers test it before logging.
GameAnalytics* Analytics() {
  return GameAnalytics::Instance;
}

// The step flags are static and could be written without a manager. Listeners ask this first, so
// that play without a tutorial leaves them alone.
bool Tutorial() {
  return StoreTutorialManager::Instance != nullptr;
}

// A full shelf moves the objective on: to opening the shop, and straight on
// to the counter when it is open already.
void ShelfFilledObjective() {
  StoreObjectiveManager* objectives = StoreObjectiveManager::Instance;
  if (!objectives) return;
  if (objectives->currentState == ShopObjectiveState::PlaceItem)
    objectives->currentState = ShopObjectiveState::OpenShop;
  // A separate test, not an else, because it reads the state the first one may just have set. With
  // the shop open, PlaceItem goes to OpenShop and then EnterCounter in one call; with it closed,
  // it stops at OpenShop. States other than these two are left as they are.
  if (ShopManager::isShopOpen && objectives->currentState == ShopObjectiveState::OpenShop)
    objectives->currentState = ShopObjectiveState::EnterCounter;
}

// None of the listeners captures anything: they work from the event and look up the managers when
// it fires, so a manager may appear or go after the wiring.
void WireBoxesAndShelves(Floor& floor, ShopHud& hud) {
  floor.boxPickedUp.Listen(hud, [](const BoxPickedUp& e) {
    if (Tutorial()) StoreTutorialManager::isTakeBox = true;
    Whip();
    // Past this point the box is really in hand; otherwise neither the objective nor the analytics
    // moves.
    if (!e.taken) return;
    if (StoreObjectiveManager::Instance)
      StoreObjectiveManager::Instance->SetState(ShopObjectiveState::PlaceItem);
    if (Analytics()) Analytics()->LogDeliveryBoxPickedEvent();
  });
  floor.boxDropped.Listen(hud, [](const BoxDropped&) {
    Whip();
    if (Tutorial()) StoreTutorialManager::isBoxDrop = true;
  });
  floor.shelfRestocked.Listen(hud, [](const ShelfRestocked& e) {
    Whip();
    // Restocking from elsewhere than a box gets the sound and nothing more.
    if (!e.fromBox) return;
    if (e.filled) {
      InterstitialAd();
      if (Analytics()) Analytics()->LogBoxPlacedAtRackEvent();
      ShelfFilledObjective();
    }
    // Emptying the box is stocking the shelf, also when the last item fills it.
    if (e.boxEmptied && Tutorial()) StoreTutorialManager::isPlaceProduct = true;
  });
  // Every try sounds, unless the shelf just said it was full.
  floor.shelfRefused.Listen(hud, [](const ShelfRefused& e) {
    if (e.why != ShelfRefusal::Full) Whip();
  });
  // Three outcomes: an item of another kind is ignored without a sound, one going into the holder
  // is logged and ticks the tutorial, and any other just sounds.
  floor.itemPutBack.Listen(hud, [](const ItemPutBack& e) {
    if (e.otherKind) return;
    if (e.intoHolder) {
      if (Analytics()) Analytics()->LogPickCardPackFromRackEvent();
      if (Tutorial()) StoreTutorialManager::isPickCardFromRack = true;
    }
    Whip();
  });
}

void WireHolderAndTables(Floor& floor, ShopHud& hud) {
  floor.cardHolderTapped.Listen(hud, [](const CardHolderTapped&) { Whip(); });
  floor.packOpeningStarted.Listen(hud, [](const PackOpeningStarted& e) {
    // The tutorial looks at the first pack alone, while the analytics logs every event.
    if (e.first && Tutorial()) StoreTutorialManager::isOpenDeck = true;
    if (Analytics()) Analytics()->LogDeckOpenEvent();
  });
  floor.packsOpeningEnded.Listen(hud, [](const PacksOpeningEnded&) { InterstitialAd(); });
  floor.cardDisplayed.Listen(hud, [](const CardDisplayed& e) {
    // A kept card ticks no tutorial step and shows no ad, even with adDue set.
    if (!e.kept) {
      if (Tutorial()) StoreTutorialManager::isSetCardOnTable = true;
      if (e.adDue) InterstitialAd();
    }
    if (Analytics()) Analytics()->LogCardPlacedOnTableEvent();
  });
}

void WirePlayer(PlayerInteraction& player, ShopHud& hud) {
  player.started.Listen(hud, [](const PlayerStarted&) {
    if (AudioManager::Instance) AudioManager::Instance->PlayPongSound();
  });
  player.acted.Listen(hud, [](const PlayerActed&) {
    if (StoreTutorialManager::Instance) StoreTutorialManager::Instance->PlayerInteracted();
  });
}

// The price event is a static member of PriceTag rather than part of the floor, so one listener
// serves all tags and tells table cards from shelves by tableCard.
void WirePrices(ShopHud& hud) {
  PriceTag::sellPriceSet.Listen(hud, [](const SellPriceSet& e) {
    if (!Tutorial()) return;
    // A price counts once the step before it is done. A shelf priced while isBoxDrop is still
    // false sets nothing, and has to be priced again after the box is thrown.
    if (e.tableCard && StoreTutorialManager::isSetCardOnTable)
      StoreTutorialManager::isSetTableCardPrice = true;
    if (!e.tableCard && StoreTutorialManager::isBoxDrop) StoreTutorialManager::isSetPriceOnRack = true;
  });
}

}  // namespace

void WireFloor(ShopModelHost& host, ShopHud& hud, PlayerInteraction& player) {
  // Bound by reference, so the listeners attach to the floor inside the host's model and not to a
  // copy.
  Floor& floor = host.model.floor;
  WireBoxesAndShelves(floor, hud);
  WireHolderAndTables(floor, hud);
  WirePlayer(player, hud);
  WirePrices(hud);
}

}  // namespace scenes::shop
