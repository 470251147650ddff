#include "game/shop/floor/CardHolder.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/shell/AudioManager.h"
#include "game/shop/GameConstants.h"
#include "game/shop/ShopWorld.h"
#include "game/shop/cards/CardAnimationController.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/hud/ShopHud.h"

namespace game {

bool CardHolder::HasItem() const {
  return GetItem() != nullptr;
}

Item* CardHolder::GetItem() const {
  for (auto& slot : itemSlots)
    if (Item* item = ItemInSlot(slot)) return item;
  return nullptr;
}

int CardHolder::itemCount() const {
  int n = 0;
  for (auto& slot : itemSlots)
    if (ItemInSlot(slot)) ++n;
  return n;
}

PlayerInteraction* CardHolder::GetPlayer() {
  if (!playerInteraction && ShopHud::Instance) playerInteraction = ShopHud::Instance->playerInteraction;
  return playerInteraction.get();
}

bool CardHolder::PutItemBack(engine::SceneObject& item) {
  if (ShopHud::Instance) ShopHud::Instance->SetOpenDeckButton(true);
  if (PlayerInteraction* player = GetPlayer()) player->ShowCrosshair(false);
  engine::Transform* slot = FirstFreeSlot(itemSlots);
  if (!slot) {
    engine::Log::Warning("No available slots to put the item back.");
    return false;
  }
  // Looking around is off until every waiting pack has been opened.
  GameConstants::isPlayerCanInteract = false;
  ++CardAnimationController::deckInHand.get();
  engine::Tweens::Move(item.transform(), slot->position(), 0.5f).SetEase(engine::Ease::InBack);
  engine::Tweens::Turn(item.transform(), slot->rotation(), 0.5f);
  item.transform().SetParent(slot, true);
  return true;
}

void CardHolder::Interact() {
  if (!HasItem()) return;
  if (AudioManager::Instance) AudioManager::Instance->PlayWhipSound();
  if (isOpened) return;
  isOpened = true;
  PlayAnimation();
}

void CardHolder::PlayAnimation() {
  if (ShopHud::Instance) ShopHud::Instance->SetOpenDeckButton(false);
  if (isOpened) return;
  if (PlayerInteraction* player = GetPlayer()) player->ShowCrosshair(false);
}

void CardHolder::DestroyItemInCardHolder() {
  if (Item* item = GetItem()) {
    ++ShopTally::Current().packsOpened;
    scene().Destroy(item->object());
  }
}

}  // namespace game
