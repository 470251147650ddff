/*
 * Fills a delivery box with items, lets the player carry it and throws it away, while keeping its
 * entry on the shop floor in step. The slots' child objects are the truth about what the box
 * holds; the floor has a copy, which floorId() refreshes on each call. Interact and Drop therefore
 * go through floorId() to tell the floor of the step before the box itself is moved. Drop ends in
 * a delayed destroy, and OnDestroy then removes the floor entry.
 */
#include "game/shop/floor/Box.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Shape.h"
#include "engine/tween/Tween.h"
#include "game/shell/CameraLayerController.h"
#include "game/shell/ChangeLayerToExamine.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/model/ShopModel.h"

namespace game {

// A destroyed child still listed under the slot is passed over, so its slot already counts as
// free.
Item* ItemInSlot(const engine::TransformRef& slot) {
  if (!slot) return nullptr;
  for (engine::Transform* child : slot->children()) {
    if (child->object().isDestroyed()) continue;
    if (Item* item = child->object().GetComponent<Item>()) return item;
  }
  return nullptr;
}

// ItemInSlot also returns null for a null slot, so the slot itself is tested too; otherwise a
// missing slot would pass for a free one.
engine::Transform* FirstFreeSlot(const std::vector<engine::TransformRef>& slots) {
  for (auto& slot : slots)
    if (slot && !ItemInSlot(slot)) return slot.get();
  return nullptr;
}

void Box::OnStart() {
  itemsMade_ = true;
  if (!itemPrefab) return;
  size_t filled = 0;
  for (auto& slot : itemSlots) {
    if (!slot) continue;
    // A kept box gets one item per kept price: with six slots and two prices, the first two slots
    // are filled and the rest stay empty. This stop also keeps the index into keptSellPrices below
    // in range.
    if (isKept && filled == keptSellPrices.size()) break;
    engine::SceneObject& item = scene().Spawn(*itemPrefab, slot->position(), slot->rotation(), slot.get());
    item.transform().SetLocalPosition(glm::vec3(0));
    item.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (const Item* made = item.GetComponent<Item>(); made && kind_ == ItemType::None) kind_ = made->type;
    // A negative kept price leaves the item's own prices alone. Otherwise the market price is
    // worked out again from the cost: a cost of 10.00 gives 12.00.
    if (isKept && keptSellPrices[filled] >= Money())
      if (Item* kept = item.GetComponent<Item>()) {
        kept->sellPrice = keptSellPrices[filled];
        kept->marketPrice = Money::FromDollars(kept->costPrice.Dollars() * 1.2);
        kept->isPriceKept = true;
      }
    ++filled;
  }
  // Entered with what it holds now; a box looked up before it started is entered again.
  if (floorId_ != kNoId) floor().RemoveBox(floorId_);
  // With the id cleared, floorId() adds the box afresh, with its present kind and slots, instead
  // of updating the old entry.
  floorId_ = kNoId;
  floorId();
}

// A box that was never entered has no id to remove, and while the scene unloads the floor is left
// as it is.
void Box::OnDestroy() {
  if (floorId_ != kNoId && !scene().isUnloading()) floor().RemoveBox(floorId_);
}

// Looked up on first use and then cached; the pointer is mutable so that const queries can fill
// it.
Floor& Box::floor() const {
  if (!floor_) floor_ = &ShopModel::Of(const_cast<engine::Scene&>(scene())).floor;
  return *floor_;
}

BoxId Box::floorId() const {
  // An item destroyed in the box leaves its slot without the floor's word:
  // the floor is told what the slots hold before it is asked anything.
  std::vector<bool> full;
  // Null slots are reported as empty rather than left out, so positions here match those in
  // itemSlots.
  for (auto& slot : itemSlots) full.push_back(ItemInSlot(slot) != nullptr);
  if (floorId_ == kNoId)
    floorId_ = floor().AddBox(Kind(), std::move(full));
  else
    floor().SetBoxSlots(floorId_, std::move(full));
  return floorId_;
}

// An item present decides the kind; the remembered one answers once the slots are empty.
ItemType Box::Kind() const {
  if (const Item* item = GetItem()) return item->type;
  return kind_;
}

bool Box::HasItem() const {
  return itemCount() > 0;
}

int Box::itemCount() const {
  int n = 0;
  for (auto& slot : itemSlots)
    if (ItemInSlot(slot)) ++n;
  return n;
}

Item* Box::GetItem() const {
  for (auto& slot : itemSlots)
    if (Item* item = ItemInSlot(slot)) return item;
  return nullptr;
}

bool Box::PutItemBack(engine::SceneObject& item) {
  engine::Transform* slot = FirstFreeSlot(itemSlots);
  if (!slot) {
    engine::Log::Warning("No available slots to put the item back.");
    return false;
  }
  engine::Tweens::Move(item.transform(), slot->position(), 0.5f).SetEase(engine::Ease::InBack);
  engine::Tweens::Turn(item.transform(), slot->rotation(), 0.5f);
  // The item becomes the slot's child at once, though the move takes half a second, so another
  // item put back meanwhile gets a different slot.
  item.transform().SetParent(slot, true);
  // Back into a box in the hand, it is drawn with the box.
  if (auto* box = GetComponent<ChangeLayerToExamine>(); box && box->isOnExamine())
    if (auto* examine = item.GetComponent<ChangeLayerToExamine>()) examine->ChangeToExamineLayer();
  return true;
}

PlayerInteraction* Box::GetPlayer() {
  if (!playerInteraction) playerInteraction = PlayerInteraction::In(scene());
  return playerInteraction.get();
}

void Box::Interact() {
  if (CameraLayerController::instance) CameraLayerController::instance->ToggleExamineLayer(false);
  PlayerInteraction* player = GetPlayer();
  if (!player) return;
  // The floor says whether the hands are free (the sound, the tutorial and
  // the objective answer the tap).
  if (!floor().PickUp(floorId())) return;
  // Reached only after the floor has agreed to the pickup; a refusal leaves the box where it
  // stands.
  if (player->playerHand) PickupItem(*player->playerHand);
  player->pickedObject =
      player->interactedItem ? player->interactedItem : engine::Ref<engine::SceneObject>(object());
  // Kept in world terms, because Drop sets it after the box has left the hand.
  player->initialRotation = player->pickedObject->transform().rotation();
  if (!isOpened) {
    isOpened = true;
    PlayAnimation();
  }
}

void Box::PickupItem(engine::Transform& hand) {
  engine::Transform& t = transform();
  t.SetParent(&hand, true);
  engine::Tweens::LocalMove(t, glm::vec3(0), 0.5f);
  engine::Tweens::LocalTurn(t, glm::quat(1, 0, 0, 0), 0.5f);
  t.SetLocalScale(glm::vec3(1));
  // While the box is carried the tweens and the hand place it, not the physics; Drop hands it
  // back.
  if (auto* body = GetComponent<engine::Body>()) body->SetKinematic(true);
  // A box in the hand must not push its carrier about; Drop switches it back on.
  if (auto* shape = GetComponent<engine::Shape>()) shape->SetEnabled(false);
  if (PlayerInteraction* player = GetPlayer()) player->FindPickedUpObjectForExamine();
}

void Box::PlayAnimation() {
  constexpr float kDuration = 2.0f;
  if (isOpened) {
    if (topLeft)
      engine::Tweens::LocalTurnBy(*topLeft, {0, 0, -230}, kDuration).SetEase(engine::Ease::OutBack);
    if (topRight)
      engine::Tweens::LocalTurnBy(*topRight, {0, 0, 230}, kDuration).SetEase(engine::Ease::OutBack);
  } else {
    // Closing turns to the identity instead of back by 230 degrees, so the flaps end in the same
    // pose whatever angle they had reached.
    if (topLeft)
      engine::Tweens::LocalTurn(*topLeft, glm::quat(1, 0, 0, 0), kDuration).SetEase(engine::Ease::OutBack);
    if (topRight)
      engine::Tweens::LocalTurn(*topRight, glm::quat(1, 0, 0, 0), kDuration).SetEase(engine::Ease::OutBack);
  }
  isOpened = !isOpened;
}

void Box::Drop() {
  if (CameraLayerController::instance) CameraLayerController::instance->ToggleExamineLayer(true);
  // Thrown away with what it still holds.
  floor().Drop(floorId());
  isOpened = false;
  PlayAnimation();
  PlayerInteraction* player = GetPlayer();
  engine::Transform& t = transform();
  t.SetParent(nullptr, true);
  if (player) t.SetRotation(player->initialRotation);
  t.SetLocalScale(glm::vec3(1));
  if (auto* body = GetComponent<engine::Body>()) body->SetKinematic(false);
  if (auto* shape = GetComponent<engine::Shape>()) shape->SetEnabled(true);
  if (player) player->pickedObject.reset();
  // The box has a second of free movement before it is destroyed.
  Invoke(1.0f, [this] { DestroyPickedObject(); });
}

void Box::Pick() {
  engine::Log::Error("Box.Pick is not implemented: boxes are picked up by Interact.");
}

void Box::DestroyPickedObject() {
  scene().Destroy(object());
}

}  // namespace game
