/*
 * Takes card packs into the holder's slots and gives them up one at a time as they are opened.
 * Packs are tracked twice: as objects under the slots, which GetItem reads, and as the floor's
 * list, which the count reads. PutItemBack and DestroyItemInCardHolder change both together, and
 * code that seats or removes a pack must keep them matched.
 */
#include "game/shop/floor/CardHolder.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/shop/GameConstants.h"
#include "game/shop/ShopWorld.h"
#include "game/shop/cards/CardAnimationController.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/model/ShopModel.h"

namespace game {

Floor& CardHolder::floor() const {
  if (!floor_) {
    floor_ = &ShopModel::Of(const_cast<engine::Scene&>(scene())).floor;
    // Reported once, on first use; a later change to itemSlots is not passed on from here.
    floor_->SetHolderSlots(static_cast<int>(itemSlots.size()));
  }
  return *floor_;
}

bool CardHolder::HasItem() const {
  return itemCount() > 0;
}

Item* CardHolder::GetItem() const {
  for (auto& slot : itemSlots)
    if (Item* item = ItemInSlot(slot)) return item;
  return nullptr;
}

int CardHolder::itemCount() const {
  return static_cast<int>(floor().holderPacks().size());
}

PlayerInteraction* CardHolder::GetPlayer() {
  if (!playerInteraction) playerInteraction = PlayerInteraction::In(scene());
  return playerInteraction.get();
}

bool CardHolder::PutItemBack(engine::SceneObject& item) {
  const Item* pack = item.GetComponent<Item>();
  if (!pack || !IsPack(pack->type)) {
    engine::Log::Warning("Only card packs go into the card holder.");
    return false;
  }
  // The floor counts the pack only once a slot was found, so a full holder changes nothing there.
  if (!Accept(item)) return false;
  floor().HoldPack(pack->type);
  return true;
}

// Seats the pack without entering it in the floor's list; PutItemBack does that afterwards.
bool CardHolder::Accept(engine::SceneObject& item) {
  floor();  // the floor learns the holder's slots before it counts a pack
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
  // Parented before the move ends, so the next pack finds this slot taken.
  item.transform().SetParent(slot, true);
  return true;
}

void CardHolder::Interact() {
  if (!HasItem()) return;
  floor().TapHolder();  // the sound, and the open button put away the first time
  if (isOpened) return;
  isOpened = true;
  PlayAnimation();
}

void CardHolder::PlayAnimation() {
  if (isOpened) return;
  if (PlayerInteraction* player = GetPlayer()) player->ShowCrosshair(false);
}

void CardHolder::DestroyItemInCardHolder() {
  // The first filled slot is emptied, matching the front pack the floor opens; with no pack,
  // nothing is tallied.
  if (Item* item = GetItem()) {
    ++ShopTally::Current().packsOpened;
    floor().OpenFrontPack();
    scene().Destroy(item->object());
  }
}

}  // namespace game
