#include "game/shop/floor/Shelf.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/shell/ChangeLayerToExamine.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/CardHolder.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/model/ShopModel.h"

namespace game {

void Shelf::OnStart() {
  if (ShelfManager::Instance) ShelfManager::Instance->RegisterShelf(*this);
}

void Shelf::OnDestroy() {
  if (ShelfManager::Instance) ShelfManager::Instance->UnregisterShelf(*this);
}

std::string ObjectPath(const engine::SceneObject& object) {
  std::string path = object.name;
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->object().name + "/" + path;
  return path;
}

Floor& Shelf::floor() const {
  if (!floor_) floor_ = &ShopModel::Of(const_cast<engine::Scene&>(scene())).floor;
  return *floor_;
}

ShelfId Shelf::floorId() const {
  if (floorId_ == kNoId)
    floorId_ = floor().AddShelf(ObjectPath(object()), static_cast<int>(itemPositions.size()),
                                static_cast<int>(itemBoxPositions.size()));
  return floorId_;
}

void Shelf::Sync() {
  itemType = floor().shelf(floorId())->kind;
}

int Shelf::itemCount() const {
  return floor().shelf(floorId())->count;
}

// Null means an empty stack or a top entry whose item is gone, so HasItem can be true while this
// returns null.
Item* Shelf::TopItem() const {
  return itemStack.empty() ? nullptr : itemStack.back().get();
}

bool Shelf::HasItem() const {
  return itemCount() > 0;
}

bool Shelf::IsFull() const {
  return floor().shelf(floorId())->Full();
}

void Shelf::Attach(Item& item) {
  const auto& points = IsBox(item.type) ? itemBoxPositions : itemPositions;
  // Out of the hand, the item is a world object again.
  if (auto* examine = item.GetComponent<ChangeLayerToExamine>(); examine && examine->isOnExamine())
    examine->ChangeToPreviousLayer();
  engine::Transform* point = points[itemStack.size()].get();
  if (point) {
    engine::Tweens::Move(item.transform(), point->position(), 0.5f).SetEase(engine::Ease::OutBack);
    engine::Tweens::Turn(item.transform(), point->rotation(), 0.5f);
    item.transform().SetParent(point, true);
  }
  // New stock of a kind the player has priced sells at that price, like the
  // rest of the kind, so the label never shows a price nobody pays.
  if (!item.isTradingCard && ShelfManager::Instance)
    if (const Money* price = ShelfManager::Instance->PriceOf(item.type)) item.sellPrice = *price;
  itemStack.emplace_back(item);
}

namespace {

void LogRefusal(ShelfRefusal why) {
  if (why == ShelfRefusal::NoRoom)
    engine::Log::Info("No more space on the shelf.");
  else if (why == ShelfRefusal::OtherKind)
    engine::Log::Info("Cannot add different types of items to the shelf.");
  else
    engine::Log::Info("Shelf is full");
}

}  // namespace

void Shelf::AddItem(Item& item) {
  Floor& f = floor();
  if (auto why = f.CanAdd(floorId(), item.type)) {
    LogRefusal(*why);
    f.Add(floorId(), item.type);  // refused: raised as such
    return;
  }
  Attach(item);
  f.Add(floorId(), item.type);
  Sync();
  UpdatePriceTag(item.sellPrice);
}

bool Shelf::Keep(Item& item) {
  if (!floor().Restore(floorId(), item.type)) return false;
  itemStack.emplace_back(item);
  Sync();
  return true;
}

void Shelf::TryPlace(Box* pickedObject) {
  if (!pickedObject) return;
  Floor& f = floor();
  const BoxId box = pickedObject->floorId();  // before an item leaves it
  Item* next = pickedObject->HasItem() ? pickedObject->GetItem() : nullptr;
  bool placed = false;
  if (next) {
    if (IsFull())
      LogRefusal(ShelfRefusal::Full);
    else if (auto why = f.CanAdd(floorId(), next->type))
      LogRefusal(*why);
    else {
      Attach(*next);
      placed = true;
    }
  }
  // The floor moves the item and says whether the shelf is full or the box
  // empty; presentation answers (the sound, the ad, the objective, the throw button).
  f.PlaceFromBox(floorId(), box);
  if (!placed) return;
  Sync();
  UpdatePriceTag(next->sellPrice);
  if (IsFull()) {
    engine::Log::Info("IsFull ");
    if (CustomerSpawner::Instance) CustomerSpawner::Instance->ResetAndStartSpawning();
  }
}

void Shelf::PutItemBackToBox(Box& box) {
  Floor& f = floor();
  const BoxId boxId = box.floorId();  // before the item goes in
  const BoxState* held = f.box(boxId);
  if (HasItem() && held && held->kind != ItemType::None && held->kind != itemType) {
    engine::Log::Info("Cannot put different types of items into the box.");
    f.PutBackIntoBox(floorId(), boxId);
    return;
  }
  Item* top = TopItem();
  if (!HasItem()) {
    engine::Log::Warning("No items to put back to the box.");
  } else if (!top) {
    DropLostTop();
    return;
  } else if (box.PutItemBack(top->object())) {
    itemStack.pop_back();
  }
  // A full box said why; the item stays on top.
  f.PutBackIntoBox(floorId(), boxId);
  AfterTopItemLeft();
}

void Shelf::PutItemBackToBox(CardHolder& cardHolder) {
  if (!HasItem()) {
    engine::Log::Warning("No items to put back to the box.");
    return;
  }
  if (!IsPack(itemType)) return;
  Item* top = TopItem();
  if (!top) {
    DropLostTop();
    return;
  }
  if (!cardHolder.Accept(top->object())) {
    floor().PutBackIntoHolder(floorId());  // the holder is full: said so
    return;
  }
  itemStack.pop_back();
  floor().PutBackIntoHolder(floorId());
  AfterTopItemLeft();
}

Item* Shelf::RemoveItem() {
  if (!HasItem()) {
    engine::Log::Warning("No items to remove from the shelf.");
    return nullptr;
  }
  Item* top = TopItem();
  itemStack.pop_back();
  if (top) {
    top->lastShelf = *this;
    // An item taken while it still slides into place would be dragged back
    // to the shelf from wherever it goes next (a hand, the counter).
    engine::Tweens::Kill(top->transform());
    top->transform().SetParent(nullptr, true);
  }
  floor().TakeTop(floorId());
  AfterTopItemLeft();
  return top;
}

void Shelf::DropLostTop() {
  // An item destroyed on the shelf: only its place is left to clear.
  itemStack.pop_back();
  floor().TakeTop(floorId());
  AfterTopItemLeft();
}

void Shelf::AfterTopItemLeft() {
  Item* top = TopItem();
  // The tag is refreshed before the kind goes, so it keeps the old kind.
  UpdatePriceTag(top ? top->sellPrice : Money());
  Sync();
}

void Shelf::UpdatePriceTag(Money price) {
  if (priceTag) {
    priceTag->isReadyToUpdate = true;
    priceTag->itemTypeToUpdate = itemType;
  }
  if (priceTagText) priceTagText->text = "Price: $" + price.ToF2();
}

void ShelfManager::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void ShelfManager::OnDestroy() {
  ReleaseInstance(this);
}

// Registering the same shelf twice leaves one entry.
void ShelfManager::RegisterShelf(Shelf& shelf) {
  for (auto& s : shelves)
    if (s.get() == &shelf) return;
  shelves.emplace_back(shelf);
}

void ShelfManager::SetPriceOf(ItemType type, Money price) {
  ShopModel::Of(scene()).SetPrice(type, price);
}

const Money* ShelfManager::PriceOf(ItemType type) const {
  return ShopModel::Of(scene()).PriceOf(type);
}

void ShelfManager::UnregisterShelf(Shelf& shelf) {
  std::erase_if(shelves, [&](const engine::Ref<Shelf>& s) { return s.get() == &shelf || !s; });
}

}  // namespace game
