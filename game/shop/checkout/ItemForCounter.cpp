/*
 * Equip prepares an item for the counter once, with box and outline off; CounterManager switches
 * them on when the item is laid down. A tap then reaches Interact, which switches both off and
 * passes the item to the bag.
 */
#include "game/shop/checkout/ItemForCounter.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/Outline.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/floor/Item.h"

namespace game {

ItemForCounter& ItemForCounter::Equip(Item& item) {
  if (item.counterItem) return *item.counterItem;
  engine::SceneObject& o = item.object();
  auto& counterItem = o.AddComponent<ItemForCounter>();
  counterItem.itemPrefab = item;
  // Large enough for a pack standing, a box, or a card lying flat.
  auto& shape = o.AddComponent<engine::BoxShape>(glm::vec3(0), glm::vec3(kTapBoxSize));
  // On only from AddItemToNPCBill on, so an item still on its shelf can't be bagged by a tap.
  shape.SetEnabled(false);
  counterItem.boxCollider = shape;
  engine::Outline* outline = o.GetComponent<engine::Outline>();
  // An outline the item already has is reused in its present state; only a new one is switched
  // off.
  if (!outline) {
    outline = &o.AddComponent<engine::Outline>();
    outline->SetOn(false);
  }
  counterItem.outline = outline;
  o.SetLayer("Interactable");
  // This link makes the next Equip return early.
  item.counterItem = counterItem;
  return counterItem;
}

void ItemForCounter::Interact() {
  CounterManager* counter = GetCounterManager();
  if (!counter || !itemPrefab) return;
  // Bagged once: the item can no longer be tapped while it flies to the bag.
  if (engine::BoxShape* shape = GetCollider()) shape->SetEnabled(false);
  SetOutline(false);
  counter->AddItemToCollectedItems(*itemPrefab);
}

void ItemForCounter::SetOutline(bool on) {
  if (outline) outline->SetOn(on);
}

engine::BoxShape* ItemForCounter::GetCollider() {
  if (!boxCollider) boxCollider = GetComponent<engine::BoxShape>();
  return boxCollider.get();
}

CounterManager* ItemForCounter::GetCounterManager() {
  if (!counterManager) counterManager = scene().FindObjectOfType<CounterManager>(true);
  return counterManager.get();
}

}  // namespace game
