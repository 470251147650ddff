#pragma once
// The part of a stock item the player taps on the counter to bag it. Its box
// shape is off until a customer lays the item on the counter.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shop/floor/IInteractable.h"

namespace engine {
class BoxShape;
class Outline;
}  // namespace engine

namespace game {

class CounterManager;
class Item;

class ItemForCounter : public engine::Component, public IInteractable {
 public:
  engine::Ref<engine::BoxShape> boxCollider;
  engine::Ref<Item> itemPrefab;
  engine::Ref<CounterManager> counterManager;
  engine::Ref<engine::Outline> outline;

  // The item's counter part, made on first use: a box the counter's taps hit
  // (switched off) and an outline (off).
  static ItemForCounter& Equip(Item& item);
  static constexpr float kTapBoxSize = 0.25f;

  void Interact() override;
  void SetOutline(bool on);
  engine::BoxShape* GetCollider();
  CounterManager* GetCounterManager();
};

}  // namespace game
