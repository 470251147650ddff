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
#include "game/shop/floor/Box.h"
#include "game/shop/floor/ItemInfoManager.h"
#include "game/shop/floor/PlayerInteraction.h"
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
  CashLedger::cashChanged.Listen(*this, [this](const CashChanged&) { SetPlayerCash(); });
}

void ShopHud::OnStart() {
  UpdateCustomerServedCounter();
  SetPlayerCash();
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
  if (pickAndPlaceText)
    pickAndPlaceText->text = playerInteraction && playerInteraction->pickedObject ? "Place" : "Pick";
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

void ShopHud::SelectItem(Item& item, PriceTag& priceTag) {
  SetitemInfoManager(true);
  if (itemInfoManager) itemInfoManager->SetItemInfo(item, priceTag);
}

void ShopHud::ShowNotice(const std::string& text) {
  if (noticeText) noticeText->text = text;
  Show(noticePanel, true);
  const int shown = ++noticeCount_;
  Invoke(kNoticeSeconds, [this, shown] {
    if (shown != noticeCount_) return;
    if (untilOpenNotice_.empty()) {
      Show(noticePanel, false);
    } else if (noticeText) {
      noticeText->text = untilOpenNotice_;
    }
  });
}

void ShopHud::ShowNoticeUntilShopOpens(const std::string& text) {
  untilOpenNotice_ = text;
  ++noticeCount_;  // a passing notice's timer must not take this one away
  if (noticeText) noticeText->text = text;
  Show(noticePanel, true);
}

}  // namespace game
