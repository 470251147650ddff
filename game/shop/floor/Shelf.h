#pragma once
// A shelf: a stack of items of one kind on fixed placement points, with a
// price label. Display-table slots reuse it to hold their single card.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/TransformRef.h"
#include "game/catalogue/ItemType.h"
#include "game/shared/Money.h"
#include "game/shop/model/Floor.h"

namespace engine::ui {
class Text;
}

namespace game {

class Item;
class Box;
class CardHolder;
class PriceTag;

class Shelf : public engine::Component {
 public:
  std::vector<engine::Ref<Item>> itemStack;  // back() is the top
  std::vector<engine::TransformRef> itemPositions;
  std::vector<engine::TransformRef> itemBoxPositions;
  engine::Ref<PriceTag> priceTag;
  engine::Ref<engine::ui::Text> priceTagText;
  bool isAvailable = true;
  // The kind on the shelf as the floor has it; None while empty.
  ItemType itemType = ItemType::None;

  void OnStart() override;
  void OnDestroy() override;

  bool HasItem() const;
  bool IsFull() const;
  void AddItem(Item& item);
  void TryPlace(Box* pickedObject);
  void PutItemBackToBox(Box& box);
  void PutItemBackToBox(CardHolder& cardHolder);
  Item* RemoveItem();
  void UpdatePriceTag(Money price);
  bool IsAvailable() const { return isAvailable; }
  void SetAvailability(bool available) { isAvailable = available; }

  int itemCount() const;
  Item* TopItem() const;
  // An item brought back from the store, already at its place: no sound, no event.
  bool Keep(Item& item);

  // This shelf on the scene's floor, entered on first use.
  Floor& floor() const;
  ShelfId floorId() const;

 private:
  void Attach(Item& item);
  void AfterTopItemLeft();
  void DropLostTop();
  void Sync();

  mutable Floor* floor_ = nullptr;
  mutable ShelfId floorId_ = kNoId;
};

// "Rack 1/Shelf 2": an object's path of names, as the floor and the store name it.
std::string ObjectPath(const engine::SceneObject& object);

// Every shelf of the scene, so a price change can reach all shelves of a kind.
class ShelfManager : public engine::Component, public engine::SingleInstance<ShelfManager> {
 public:
  std::vector<engine::Ref<Shelf>> shelves;

  void OnCreate() override;
  void OnDestroy() override;
  void RegisterShelf(Shelf& shelf);
  void UnregisterShelf(Shelf& shelf);
  // The sell price the player last set for a kind in this scene; null until then.
  void SetPriceOf(ItemType type, Money price);
  const Money* PriceOf(ItemType type) const;

 private:
};

}  // namespace game
