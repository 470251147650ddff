/*
 * Drives the shop's on-screen controls, counters and notices. At start it subscribes to floor,
 * price and player events, whose handlers call small setters that show or hide buttons and
 * canvases; cash changes are heard from creation on. Each frame it refreshes the held-box count
 * and the open or closed label. Passing and standing notices share one panel, and a running number
 * keeps an old timer from removing a newer notice.
 */
#include "game/shop/hud/ShopHud.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/shell/CashLedger.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/GameConstants.h"
#include "game/shop/cards/CardCollectionDisplay.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/ItemInfoManager.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/guidance/StoreTutorialManager.h"
#include "game/shop/model/ShopModel.h"
#include "game/shop/ordering/ShopManager.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::SceneObject>& o, bool show) {
  if (o) o->SetActive(show);
}

bool Visible(const engine::Ref<engine::SceneObject>& o) {
  return o && o->activeSelf();
}

}  // namespace

void ShopHud::OnCreate() {
  if (!ClaimInstance(this, engine::Duplicate::RemoveObject)) return;
  if (!playerInteraction) playerInteraction = scene().FindObjectOfType<PlayerInteraction>(true);
  // The event's content is ignored, as SetPlayerCash reads the stored cash afresh.
  CashLedger::cashChanged.Listen(*this, [this](const CashChanged&) { SetPlayerCash(); });
}

void ShopHud::OnStart() {
  UpdateCustomerServedCounter();
  SetPlayerCash();
  ListenToTheFloor();
}

void ShopHud::ListenToTheFloor() {
  Floor& floor = ShopModel::Of(scene()).floor;
  floor.boxDropped.Listen(*this, [this](const BoxDropped&) {
    // Gives back the joystick that the boxEmptied handler below takes away.
    SetJotStickButton(true);
    SetThrowButton(false);
  });
  // An empty box must be thrown away before the player walks on.
  floor.boxEmptied.Listen(*this, [this](const BoxEmptied&) {
    SetPickAndPlaceButton(false);
    SetThrowButton(true);
    SetJotStickButton(false);
  });
  floor.shelfRefused.Listen(*this, [this](const ShelfRefused& e) {
    // Only a mismatch of kinds is explained to the player; other refusals raise no notice here.
    if (e.why == ShelfRefusal::OtherKind)
      ShowNotice(fmt::format("This shelf holds {}: {} goes on another shelf.", ItemDisplayName(e.shelfKind),
                             ItemDisplayName(e.offered)));
  });
  floor.itemPutBack.Listen(*this, [this](const ItemPutBack& e) {
    if (e.otherKind)
      ShowNotice(fmt::format("This box holds {}: {} stays on its shelf.", ItemDisplayName(e.boxKind),
                             ItemDisplayName(e.kind)));
    // A return into a box ends here; what follows concerns the card holder.
    if (!e.intoHolder) return;
    // The holder refuses it with a warning in the log only; the player is told.
    if (e.receiverFull) ShowNotice("The card holder is full");
    SetOpenDeckButton(true);
  });
  floor.packHeld.Listen(*this, [this](const PackHeld&) { SetOpenDeckButton(true); });
  floor.cardHolderTapped.Listen(*this, [this](const CardHolderTapped& e) {
    if (e.first) SetOpenDeckButton(false);
  });
  floor.packOpeningStarted.Listen(*this, [this](const PackOpeningStarted& e) {
    if (e.first) SetOpenDeckButton(false);
    SetGameplayUICanvas(false);
  });
  floor.packsOpeningEnded.Listen(*this, [this](const PacksOpeningEnded&) { SetGameplayUICanvas(true); });

  PriceTag::pricePanelAsked.Listen(*this, [this](const PricePanelAsked& e) {
    if (e.item && e.tag) SelectItem(*e.item, *e.tag);
  });
  if (itemInfoManager)
    itemInfoManager->closed.Listen(*this, [this](const PricePanelClosed&) { SetGameplayUICanvas(true); });

  // Without a player the floor and price handlers above stay in force, and only the three below
  // are left out.
  if (!playerInteraction) return;
  PlayerInteraction& player = *playerInteraction;
  // Each offer is optional: an unset one leaves its button as it was, while a set false, or an
  // empty interact text, hides it. A pack offer held back by the tutorial check also changes
  // nothing, whereas a withdrawal gets through.
  player.actionsOffered.Listen(*this, [this](const ActionsOffered& e) {
    if (e.pickAndPlace) SetPickAndPlaceButton(*e.pickAndPlace);
    if (e.interact) SetInteractButton(!e.interact->empty(), *e.interact);
    if (e.putBack) SetPutBackButton(*e.putBack);
    // During the tutorial packs are offered once a rack has been priced.
    if (e.pickPack &&
        (!*e.pickPack || !StoreTutorialManager::Instance || StoreTutorialManager::isSetPriceOnRack))
      SetPickDeckButton(*e.pickPack);
    if (e.placeCard) SetPlaceCardOnTableButton(*e.placeCard);
  });
  player.tableSlotChosen.Listen(*this, [this](const TableSlotChosen& e) {
    SetCardCollectionDisplay(true);
    if (auto* display =
            cardCollectionDisplay ? cardCollectionDisplay->GetComponent<CardCollectionDisplay>() : nullptr)
      display->ShowCardCollection(e.slot);
  });
  player.dropRefused.Listen(*this, [this](const DropRefused&) {
    ShowNotice("The box still holds stock: place it on a shelf first.");
  });
}

void ShopHud::OnUpdate() {
  ShowHeldCount();
  ShowShopState();
}

void ShopHud::ShowHeldCount() {
  Box* box = playerInteraction ? playerInteraction->heldBox() : nullptr;
  Show(heldCountPanel, box != nullptr);
  if (box && heldCountText) heldCountText->text = fmt::format("{} left", box->itemCount());
}

void ShopHud::ShowShopState() {
  const bool open = ShopManager::isShopOpen;
  if (shopStateText) {
    shopStateText->text = open ? "Shop open" : "Shop closed";
    shopStateText->color = open ? openColor : closedColor;
  }
  // A non-empty untilOpenNotice_ marks a standing notice. The panel is hidden only if that text is
  // still on it, so a passing notice that covers it keeps its own time; its timer then finds the
  // standing text cleared and closes the panel.
  if (open && !untilOpenNotice_.empty()) {
    // The reason it closed is history now.
    if (noticeText && noticeText->text == untilOpenNotice_) Show(noticePanel, false);
    untilOpenNotice_.clear();
  }
}

void ShopHud::OnDestroy() {
  ReleaseInstance(this);
}

void ShopHud::SetPlayerCash() {
  if (playerCashText) playerCashText->text = PlayerPrefManager::GetCash().ToShort();
}

void ShopHud::UpdateCustomerServedCounter() {
  // Also brings the counter back if ShowCustomerCounter had hidden it.
  Show(customerCounter, true);
  if (customerServedText) customerServedText->text = std::to_string(GameConstants::totalCustomerServed.get());
}

void ShopHud::ShowCustomerCounter(bool show) {
  Show(customerCounter, show);
}

void ShopHud::SetGameplayUICanvas(bool show) {
  Show(gameplayUICanvas, show);
}

void ShopHud::SetPickAndPlaceButton(bool show) {
  // The caption follows what is in hand at the moment of this call, so it needs a new call after a
  // pick or a drop to change.
  if (pickAndPlaceText)
    pickAndPlaceText->text = playerInteraction && playerInteraction->pickedObject ? "Place" : "Pick";
  // The throw button takes precedence: while it is visible, a request to show this one ends in
  // hiding it. The request is not remembered, so after the throw button goes another call must
  // show this one.
  Show(PickAndPlace, show && !Visible(throwButton));
}

void ShopHud::SetPutBackButton(bool show) {
  Show(putBackButton, show && !Visible(throwButton));
}
void ShopHud::SetThrowButton(bool show) {
  Show(throwButton, show);
}
void ShopHud::SetJotStickButton(bool show) {
  Show(joystickButton, show);
  // Hiding the joystick is what stops the player walking.
  engine::TouchControls::Current().SetJoystickVisible(show);
}
void ShopHud::SetExitButton(bool show) {
  Show(exitButton, show);
}
void ShopHud::SetRunButton(bool show) {
  Show(runButton, show);
}
void ShopHud::SetPickDeckButton(bool show) {
  Show(pickDeckButton, show);
}
void ShopHud::SetOpenDeckButton(bool show) {
  Show(openDeckButton, show);
}
void ShopHud::SetPlaceCardOnTableButton(bool show) {
  Show(placeCardButton, show);
}

void ShopHud::SetInteractButton(bool show, const std::string& text) {
  if (interactButtonText) interactButtonText->text = text;
  Show(interactButton, show);
}

void ShopHud::SetCardCollectionDisplay(bool show) {
  Show(cardCollectionDisplay, show);
  if (playerInteraction) playerInteraction->ShowCrosshair(!show);
}

// Panel and gameplay canvas are switched as opposites, so closing the calculator brings the
// gameplay controls back. The two setters that follow keep the same rule.
void ShopHud::SetCalculatorCanvas(bool show) {
  Show(calculator, show);
  SetGameplayUICanvas(!show);
}

void ShopHud::SetCashSystemCanvas(bool show) {
  Show(cashSystem, show);
  SetGameplayUICanvas(!show);
}

void ShopHud::SetitemInfoManager(bool show) {
  if (itemInfoManager) itemInfoManager->object().SetActive(show);
  SetGameplayUICanvas(!show);
}

// Opening hides the gameplay canvas; the panel's closed event, handled in ListenToTheFloor, shows
// it again.
void ShopHud::SelectItem(Item& item, PriceTag& priceTag) {
  SetitemInfoManager(true);
  if (itemInfoManager) itemInfoManager->SetItemInfo(item, priceTag);
}

void ShopHud::ShowNotice(const std::string& text) {
  if (noticeText) noticeText->text = text;
  Show(noticePanel, true);
  // Each notice takes the next number, and its timer acts only if that number is still the latest.
  // With notice 2 shown before the timer of notice 1 runs out, that timer finds 2 and returns, so
  // notice 2 gets its full kNoticeSeconds.
  const int shown = ++noticeCount_;
  Invoke(kNoticeSeconds, [this, shown] {
    if (shown != noticeCount_) return;
    // A standing notice that the passing one covered comes back; with none, the panel closes.
    if (untilOpenNotice_.empty()) {
      Show(noticePanel, false);
    } else if (noticeText) {
      noticeText->text = untilOpenNotice_;
    }
  });
}

void ShopHud::ShowNoticeUntilShopOpens(const std::string& text) {
  // Remembered so that the timer in ShowNotice can restore it and ShowShopState can take it down.
  // If the shop is already open, the next OnUpdate that finds it open removes the notice.
  untilOpenNotice_ = text;
  ++noticeCount_;  // a passing notice's timer must not take this one away
  if (noticeText) noticeText->text = text;
  Show(noticePanel, true);
}

}  // namespace game
