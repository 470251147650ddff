#pragma once
// A delivery box: arrives full of one kind of item, is carried in the
// player's hand, emptied onto shelves and thrown away.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/TransformRef.h"
#include "game/catalogue/ItemType.h"
#include "game/shared/Money.h"
#include "game/shop/floor/IInteractable.h"
#include "game/shop/model/Floor.h"

namespace game {

class Item;
class PlayerInteraction;

class Box : public engine::Component, public IInteractable, public IPickable {
 public:
  const engine::Template* itemPrefab = nullptr;
  std::vector<engine::TransformRef> itemSlots;
  engine::Ref<PlayerInteraction> playerInteraction;
  bool isOpened = false;
  engine::TransformRef topLeft;
  engine::TransformRef topRight;
  // A box brought back from the kept shop: the sell price of each item it
  // still holds, first slot first (a negative one sells at the cost).
  std::vector<Money> keptSellPrices;
  bool isKept = false;
  // Its items are made when it starts; until then it holds what it will hold.
  bool hasMadeItems() const { return itemsMade_; }

  void OnStart() override;
  void OnDestroy() override;

  bool HasItem() const;
  Item* GetItem() const;
  // Into the first free slot; false (with a warning) when every slot is taken.
  bool PutItemBack(engine::SceneObject& item);
  void Interact() override;
  void Drop() override;
  void Pick() override;  // not supported: boxes are taken by Interact
  void PlayAnimation();
  void PickupItem(engine::Transform& hand);
  PlayerInteraction* GetPlayer();
  void DestroyPickedObject();

  int itemCount() const;
  // The one kind of item the box holds: what it came with, also once empty.
  ItemType Kind() const;

  // This box on the scene's floor, entered once its items are made.
  Floor& floor() const;
  BoxId floorId() const;

 private:
  ItemType kind_ = ItemType::None;
  bool itemsMade_ = false;
  mutable Floor* floor_ = nullptr;
  mutable BoxId floorId_ = kNoId;
};

// Slot helpers shared by the box and the card holder.
Item* ItemInSlot(const engine::TransformRef& slot);
engine::Transform* FirstFreeSlot(const std::vector<engine::TransformRef>& slots);

}  // namespace game
