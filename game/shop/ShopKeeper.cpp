/*
 * Rebuilds the kept shop in the scene and turns the running shop back into plain data for saving.
 * OnCreate reads the store and sets the run-wide values, OnStart spawns and fills the objects
 * through Restore, and a box kept in the hand is picked up two updates later in OnUpdate. Only
 * after that is Restored called, so no half-built shop is saved. From then on the base class calls
 * Gather, which walks shelves, boxes, holder and tables and lastly the items that lie in none of
 * them.
 */
#include "game/shop/ShopKeeper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Shape.h"
#include "game/catalogue/CardCatalogue.h"
#include "game/shell/CashLedger.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/GameConstants.h"
#include "game/shop/cards/CardAnimationController.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/CardHolder.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/ordering/OrderManager.h"
#include "game/shop/ordering/ShopManager.h"
#include "game/shop/tables/TableCard.h"
#include "game/shop/tables/TableSlot.h"

namespace game {

namespace {

// Table slots carry a Shelf component too; the tag keeps them out of the rack stock, as their
// cards are gathered separately.
bool IsRackShelf(const Shelf& shelf) {
  return shelf.object().CompareTag("Shelf") && !shelf.object().isDestroyed();
}

// Looks at the item's own object first and then up through its parents, so the nearest card wins.
TableCard* CardOfItem(const Item& item) {
  for (const engine::Transform* t = &item.transform(); t; t = t->parent())
    if (auto* card = t->object().GetComponent<TableCard>()) return card;
  return nullptr;
}

// An item in the box tells its kind directly. Without one, the box's item prefab is compared with
// the template of each kind from 1 to 8; None means no match, and GatherShop then leaves the box
// out.
ItemType KindOfBox(const Box& box, const std::function<const engine::Template*(ItemType)>& itemTemplate) {
  if (Item* item = box.GetItem()) return item->type;
  for (int k = 1; k <= 8; ++k)
    if (itemTemplate && box.itemPrefab && itemTemplate(static_cast<ItemType>(k)) == box.itemPrefab)
      return static_cast<ItemType>(k);
  return ItemType::None;
}

// The inverse of the angleAxis turn about Y that Restore applies, with -Z as forward. A quarter
// turn of 90 degrees takes forward to (-1, 0, 0), and atan2(1, 0) gives 90 back. Tilt is not kept,
// and the result lies between -180 and 180.
float YawOf(const glm::quat& rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0, 0, -1);
  return glm::degrees(std::atan2(-forward.x, -forward.z));
}

}  // namespace

void ShopKeeper::OnCreate() {
  // ReadShopWorld looks up the time of saving under "shop", so the default mode has to be the same
  // word.
  if (mode.empty()) mode = "shop";
  WorldKeeper::OnCreate();
  // The lookup lets the reader put aside a table card whose id the catalogue does not know, before
  // Restore meets it.
  read_ = ReadShopWorld(engine::Store(), bounds,
                        [](const std::string& id) { return CardCatalogue::FindById(id) != nullptr; });
  for (AsideRow& row : read_.aside) PutAside(std::move(row));
  read_.aside.clear();
  if (!read_.found) return;
  // Before the door and the HUD start: an open shop opens again, and the
  // served count shows the kept one.
  ShopManager::isShopOpen = read_.world.open;
  GameConstants::totalCustomerServed = read_.world.served;
  ShopTally::Current() = read_.world.tally;
}

void ShopKeeper::PutAside(AsideRow row) {
  // The copy is for the warning and notLoaded(); the original is moved on to the store's aside
  // table, so the copy has to be taken first.
  notLoaded_.push_back(row);
  KeepAside(std::move(row));
}

void ShopKeeper::OnStart() {
  if (read_.found) {
    Restore();
  } else {
    // A new shop counts from the present cash and the present end of the ledger. Entries up to
    // ledgerFrom belong to the time before it, and CheckKeptShop skips them.
    ShopTally::Current() = {};
    ShopTally::Current().startCents = ToCents(PlayerPrefManager::GetCash());
    ShopTally::Current().ledgerFrom = CashLedger::LastSequence();
  }
  if (!notLoaded_.empty())
    engine::Log::Warning(
        "The kept shop was loaded without {} part{} that could not be read ({}: {}); {} kept aside in "
        "the store",
        notLoaded_.size(), notLoaded_.size() == 1 ? "" : "s", notLoaded_.front().source,
        notLoaded_.front().reason, notLoaded_.size() == 1 ? "it is" : "they are");
  // With a box still on its way to the hand, saving waits for OnUpdate. A save made now would
  // write that box as standing at the delivery point.
  if (!toHand_) Restored(read_.found);
}

void ShopKeeper::OnUpdate() {
  // The box's items are made when it starts; it goes into the hand after.
  if (!toHand_ || framesToHand_ < 0) return;
  // Restore sets the count to 1: the first update lowers it to 0 and returns, the second goes on
  // and picks the box up.
  if (framesToHand_-- > 0) return;
  Box& box = *toHand_;
  toHand_ = {};
  PlayerInteraction* player = PlayerInteraction::In(scene());
  // If the player already holds something or has no hand, the box stays where Restore spawned it.
  // Saving begins in either case.
  if (player && !player->pickedObject && player->playerHand) {
    box.playerInteraction = *player;
    engine::Transform& t = box.transform();
    t.SetParent(player->playerHand.get(), false);
    t.SetLocalPosition(glm::vec3(0));
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (auto* body = box.GetComponent<engine::Body>()) body->SetKinematic(true);
    if (auto* shape = box.GetComponent<engine::Shape>()) shape->SetEnabled(false);
    player->pickedObject = box.object();
    // GatherShop tells the held box by the floor's heldBox(), not by its parent in the scene, so
    // the floor has to be told as well.
    box.floor().PutInHand(box.floorId());
    player->initialRotation = glm::quat(1, 0, 0, 0);
    box.isOpened = true;
    player->FindPickedUpObjectForExamine();
  }
  Restored(read_.found);
}

// Works through the kept world one part at a time. What finds no place in the scene is put aside
// with a reason where one is given below, and the rest goes on loading, so one bad entry does not
// cost the player the others.
void ShopKeeper::Restore() {
  const ShopWorld& w = read_.world;
  auto aside = [this](const char* source, const std::string& what, const std::string& why) {
    PutAside({source, what, why});
  };

  if (ShelfManager* shelves = ShelfManager::Instance)
    for (int k = 1; k < 9; ++k)
      if (w.kindPrices[k]) shelves->SetPriceOf(static_cast<ItemType>(k), FromCents(*w.kindPrices[k]));

  // Spawns one item of a kind under a parent, resets its local pose and gives it its own kept
  // price. The market price is not stored; it is worked out again from the item's cost, so a cost
  // of 10.00 gives 12.00. Returns null when the kind has no template, which callers must check.
  auto makeItem = [this](ItemType kind, int64_t cents, engine::Transform* parent) -> Item* {
    const engine::Template* tmpl = itemTemplate ? itemTemplate(kind) : nullptr;
    if (!tmpl || !*tmpl) return nullptr;
    engine::SceneObject& o = scene().Spawn(*tmpl, parent ? parent->position() : glm::vec3(0),
                                           parent ? parent->rotation() : glm::quat(1, 0, 0, 0), parent);
    o.transform().SetLocalPosition(glm::vec3(0));
    o.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    Item* item = o.GetComponent<Item>();
    if (!item) return nullptr;
    item->sellPrice = FromCents(cents);
    item->marketPrice = item->costPrice * 1.2f;
    item->isPriceKept = true;
    return item;
  };

  // The store names a shelf by its object path, so renaming or moving a shelf in the scene sends
  // its kept stock aside.
  std::map<std::string, Shelf*> byPath;
  for (Shelf* shelf : scene().FindObjectsOfType<Shelf>(true))
    if (IsRackShelf(*shelf)) byPath[ObjectPath(shelf->object())] = shelf;
  for (const ShopWorld::ShelfStock& stock : w.shelves) {
    auto found = byPath.find(stock.shelf);
    if (found == byPath.end()) {
      aside("shop_shelves", stock.shelf, fmt::format("the shop has no shelf {}", stock.shelf));
      continue;
    }
    Shelf& shelf = *found->second;
    const auto& points = IsBox(stock.kind) ? shelf.itemBoxPositions : shelf.itemPositions;
    for (int64_t cents : stock.sellCents) {
      // The next free place is the current stack size: with three items on the shelf the next goes
      // to points[3]. Keep has to accept an item before the next one is placed.
      const size_t at = shelf.itemStack.size();
      if (at >= points.size() || !points[at]) {
        aside("shop_shelves", stock.shelf, "more items than the shelf has places");
        break;
      }
      Item* item = makeItem(stock.kind, cents, points[at].get());
      if (!item) break;
      if (!shelf.Keep(*item)) {
        scene().Destroy(item->object());
        aside("shop_shelves", stock.shelf, "more items than the shelf has places");
        break;
      }
    }
    // Set once at the end, because the tag shows the price of the item on top.
    if (Item* top = shelf.TopItem()) shelf.UpdatePriceTag(top->sellPrice);
  }

  // Counts the boxes sent to the delivery point and shifts them sideways by -0.7, 0.1 and 0.9 in
  // turn; the fourth is back at -0.7.
  int placed = 0;
  for (const ShopWorld::KeptBox& kept : w.boxes) {
    const engine::Template* tmpl = boxTemplate ? boxTemplate(kept.kind) : nullptr;
    if (!tmpl || !*tmpl) continue;
    glm::vec3 at = kept.at;
    glm::quat rotation = glm::angleAxis(glm::radians(kept.yaw), glm::vec3(0, 1, 0));
    // ReadShopWorld marks a box kept outside the bounds with a NaN position, which is what the
    // finite test picks out.
    if (kept.inHand || !std::isfinite(at.x)) {
      // In the hand it is moved there once its items are made; off the lot it waits at the delivery point.
      at = (deliveryPoint ? deliveryPoint->position() : glm::vec3(0)) +
           glm::vec3(-0.7f + 0.8f * (placed++ % 3), 0.02f, 0);
      rotation = deliveryPoint ? deliveryPoint->rotation() : glm::quat(1, 0, 0, 0);
    }
    engine::SceneObject& o = scene().Spawn(*tmpl, at, rotation);
    Box* box = o.GetComponent<Box>();
    if (!box) continue;
    // Spawning does not make the box's items yet, so the flag and the prices are set here for the
    // box to use when it starts. A negative amount stays -1, the mark for an item without a price
    // of its own.
    box->isKept = true;
    box->keptSellPrices.clear();
    for (int64_t cents : kept.sellCents)
      box->keptSellPrices.push_back(cents < 0 ? Money::Cents(-1) : FromCents(cents));
    if (kept.inHand) {
      // ReadShopWorld lets through only one box in the hand, so a single reference is enough.
      toHand_ = *box;
      framesToHand_ = 1;
    }
  }

  // Instance is class-wide, so the scene is compared before an order is handed to it.
  if (w.hasOrder())
    if (OrderManager* orders = OrderManager::Instance; orders && &orders->scene() == &scene())
      orders->ResumeOrder(w.orderBoxes, w.orderSecondsLeft);

  // A card on a table is still one of the collection's.
  std::map<std::string, int> owned;
  for (const CardRef& card : PlayerPrefManager::GetPurchasedCards())
    if (card) ++owned[card->id];
  std::map<std::string, TableSlot*> slots;
  for (TableSlot* slot : scene().FindObjectsOfType<TableSlot>(true)) slots[ObjectPath(slot->object())] = slot;
  for (const ShopWorld::TableCardKept& kept : w.tableCards) {
    auto slot = slots.find(kept.slot);
    CardRef card = CardCatalogue::FindById(kept.card);
    if (slot == slots.end() || !card) {
      aside("shop_tables", kept.slot + " " + kept.card, "the shop has no such table slot");
      continue;
    }
    // Each card placed uses up one owned copy. With two copies, two slots are filled and a third
    // is put aside; a card not owned starts at 0 and is refused at once.
    if (owned[kept.card]-- <= 0) {
      aside("shop_tables", kept.slot + " " + kept.card, "the card is no longer in the collection");
      continue;
    }
    if (!slot->second->PlaceKept(card)) continue;
    if (TableCard* onTable = slot->second->tableCard.get(); onTable && onTable->item) {
      onTable->item->sellPrice = FromCents(kept.sellCents);
      slot->second->UpdatePriceTag(onTable->item->sellPrice);
      if (slot->second->shelf) slot->second->shelf->UpdatePriceTag(onTable->item->sellPrice);
    }
  }

  if (!w.holder.empty()) {
    PlayerInteraction* player = scene().FindObjectOfType<PlayerInteraction>();
    CardHolder* holder = player ? player->cardHolder.get() : nullptr;
    CardAnimationController::deckInHand = 0;
    for (auto& [kind, cents] : w.holder) {
      Item* pack = holder ? makeItem(kind, cents, &holder->transform()) : nullptr;
      // A pack that the holder refuses is destroyed again, or it would stay in the scene as a
      // loose item.
      if (!pack || !holder->PutItemBack(pack->object())) {
        if (pack) scene().Destroy(pack->object());
        aside("shop_holder", ItemTypeName(kind), "the card holder has no room");
      }
    }
  }

  if (handBackObjective) handBackObjective(w.objective);
}

// Builds the kept form of the shop without changing the scene. The order of the passes matters:
// shelves, boxes and the holder enter their items in placed, and the last pass over all items then
// counts just those that are left, such as the ones customers carry.
ShopWorld ShopKeeper::GatherShop() {
  ShopWorld w;
  std::set<const Item*> placed;
  // Holds indices into w.shelves, not pointers, because the vector still grows while shelves are
  // added.
  std::map<const Shelf*, size_t> stockOf;
  for (Shelf* shelf : scene().FindObjectsOfType<Shelf>(true)) {
    // Done for table shelves too, before the rack test, or the last pass would take a card lying
    // on a table for a carried one and list it twice.
    for (const engine::Ref<Item>& item : shelf->itemStack)
      if (item) placed.insert(item.get());
    if (!IsRackShelf(*shelf)) continue;
    // What the shelf holds is the floor's; the prices are the items'.
    ShopWorld::ShelfStock stock{
        ObjectPath(shelf->object()), shelf->floor().shelf(shelf->floorId())->kind, {}};
    for (const engine::Ref<Item>& item : shelf->itemStack)
      if (item) stock.sellCents.push_back(ToCents(item->sellPrice));
    stockOf[shelf] = w.shelves.size();
    // An empty shelf is added as well, so that a carried item can be returned to it further down.
    // It writes no rows if it stays empty.
    w.shelves.push_back(std::move(stock));
  }
  if (ShelfManager* shelves = ShelfManager::Instance)
    for (int k = 1; k < 9; ++k)
      if (const Money* price = shelves->PriceOf(static_cast<ItemType>(k))) w.kindPrices[k] = ToCents(*price);

  PlayerInteraction* player = scene().FindObjectOfType<PlayerInteraction>();
  for (Box* box : scene().FindObjectsOfType<Box>(true)) {
    if (box->object().isDestroyed()) continue;
    ShopWorld::KeptBox kept;
    kept.kind = KindOfBox(*box, itemTemplate);
    if (kept.kind == ItemType::None) continue;
    // Until its items are made a box is not counted as held, even if it is meant for the hand.
    kept.inHand = box->hasMadeItems() && box->floor().heldBox() == box->floorId();
    kept.at = box->transform().position();
    kept.yaw = YawOf(box->transform().rotation());
    // Before the items exist, the prices come from the box itself. A newly delivered box with 12
    // slots gathers twelve times -1, while a restored one repeats the prices it was given.
    if (!box->hasMadeItems()) {
      // Just arrived or brought back: it holds what it will make.
      if (box->isKept)
        for (Money price : box->keptSellPrices)
          kept.sellCents.push_back(price < Money() ? -1 : ToCents(price));
      else
        kept.sellCents.assign(box->itemSlots.size(), -1);
    }
    for (const engine::TransformRef& slot : box->itemSlots)
      if (Item* item = ItemInSlot(slot)) {
        kept.sellCents.push_back(ToCents(item->sellPrice));
        placed.insert(item);
      }
    w.boxes.push_back(std::move(kept));
  }

  if (CardHolder* holder = player ? player->cardHolder.get() : nullptr) {
    // The packs waiting are the floor's, front first, at the prices their items carry.
    const std::vector<ItemType>& packs = holder->floor().holderPacks();
    for (const engine::TransformRef& slot : holder->itemSlots)
      if (Item* item = ItemInSlot(slot)) {
        // The number of packs gathered so far is also the index into the floor's list, so an empty
        // slot does not shift the pairing. If the floor lists fewer packs, the item's own type is
        // used.
        const size_t n = w.holder.size();
        w.holder.emplace_back(n < packs.size() ? packs[n] : item->type, ToCents(item->sellPrice));
        placed.insert(item);
      }
  }

  for (TableSlot* slot : scene().FindObjectsOfType<TableSlot>(true)) {
    // The card comes from the floor's state and the price from the item on the slot's shelf; a
    // slot lacking either is not listed here.
    const TableSlotState* onSale = slot->floor().tableSlot(slot->floorId());
    Item* item = slot->shelf ? slot->shelf->TopItem() : nullptr;
    if (onSale && !onSale->free() && item)
      w.tableCards.push_back({ObjectPath(slot->object()), onSale->card, ToCents(item->sellPrice)});
  }

  // What customers carry unpaid is still on its shelf; what was billed is sold.
  CounterManager* counter = scene().FindObjectOfType<CounterManager>();
  // Items count as billed only while the counter awaits payment. Before that, even those already
  // collected there go back to their shelf.
  auto billed = [counter](const Item& item) {
    if (!counter || !counter->isAwaitingPayment()) return false;
    for (const engine::Ref<Item>& bagged : counter->collectedItems)
      if (bagged.get() == &item) return true;
    return false;
  };
  // One the shelf has no room for (it was restocked meanwhile, or with
  // another kind) waits in a box at the delivery point instead.
  std::map<ItemType, std::vector<int64_t>> overflow;
  for (Item* item : scene().FindObjectsOfType<Item>(true)) {
    if (item->object().isDestroyed() || placed.count(item) || !item->lastShelf || billed(*item)) continue;
    Shelf* from = item->lastShelf.get();
    if (auto it = stockOf.find(from); it != stockOf.end()) {
      ShopWorld::ShelfStock& stock = w.shelves[it->second];
      const size_t room = (IsBox(item->type) ? from->itemBoxPositions : from->itemPositions).size();
      // An emptied shelf takes any kind and adopts it; otherwise kind and room must fit. Each
      // returned item fills a place, so a shelf with 6 places and 5 items takes one back and the
      // next goes to overflow.
      if ((stock.sellCents.empty() || stock.kind == item->type) && stock.sellCents.size() < room) {
        stock.kind = item->type;
        stock.sellCents.push_back(ToCents(item->sellPrice));
      } else if (!item->isTradingCard) {
        overflow[item->type].push_back(ToCents(item->sellPrice));
      }
    } else if (TableSlot* slot = from->GetComponent<TableSlot>()) {
      // A card taken off a table is written back to the slot it came from, with its id found
      // through the item's parents.
      if (TableCard* card = CardOfItem(*item); card && card->cardData)
        w.tableCards.push_back({ObjectPath(slot->object()), card->cardData->id, ToCents(item->sellPrice)});
    }
  }
  const glm::vec3 delivery =
      deliveryPoint ? deliveryPoint->position() + glm::vec3(0, 0.02f, 0) : glm::vec3(0);
  // ReadShopWorld accepts twelve items to a box, so 30 items of one kind become boxes of 12, 12
  // and 6.
  for (auto& [kind, cents] : overflow)
    for (size_t from = 0; from < cents.size(); from += 12) {
      const size_t to = std::min(cents.size(), from + 12);
      w.boxes.push_back(
          {kind, delivery, 0, false, std::vector<int64_t>(cents.begin() + from, cents.begin() + to)});
    }

  if (OrderManager* orders = OrderManager::Instance;
      orders && &orders->scene() == &scene() && orders->isOrderPlaced) {
    for (int row = 0; row < OrderManager::kRows; ++row)
      w.orderBoxes[static_cast<size_t>(row)] = static_cast<int>(orders->CartList(row)->size());
    // Held at 0 or above, because the reader refuses a negative time, and with it the whole header
    // row: the door, the served count and the objective.
    w.orderSecondsLeft = std::max(0.0f, orders->timeRemaining());
  }
  w.open = ShopManager::isShopOpen;
  w.tally = ShopTally::Current();
  w.served = GameConstants::totalCustomerServed;
  if (objectiveStep) w.objective = objectiveStep();
  return w;
}

// SaveNow compares this result with the last one saved, so anything added to it that changes by
// itself causes a save at every look.
std::vector<engine::StoreTable> ShopKeeper::Gather() {
  return ShopWorldTables(GatherShop());
}

}  // namespace game
