#include "scenes/shop/ShopState.h"

#include <cmath>
#include <set>
#include <vector>

#include "engine/input/FirstPersonController.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/catalogue/CardCatalogue.h"
#include "game/shell/CashLedger.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/GameConstants.h"
#include "game/shop/ShopKeeper.h"
#include "game/shop/cards/CardCollectionDisplay.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/CardHolder.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/ItemInfoManager.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/guidance/StoreObjectiveManager.h"
#include "game/shop/guidance/StoreTutorialManager.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/ordering/OrderManager.h"
#include "game/shop/ordering/OrderMenuUI.h"
#include "game/shop/ordering/ShopManager.h"
#include "game/shop/tables/TableCard.h"
#include "game/shop/tables/TableSlot.h"
#include "scenes/kit/StateSections.h"

namespace scenes {

namespace {

using state::Centimetres;
using state::PathOf;
using state::State;

std::string TextOf(const engine::Ref<engine::ui::Text>& text) {
  return text ? text->plainText() : std::string();
}

// The collection: the cards "My cards" shows, each stored card id the
// catalogue knows with its count, and the stored entries it does not know
// (their id, or null), which play leaves out.
State Collection(engine::Scene& scene) {
  std::set<std::string> known;
  for (const game::CardRef& card : game::CardCatalogue::Cards()) known.insert(card->id);
  State cards = State::object();
  State unknown = State::array();
  const State doc =
      State::parse(engine::Store().GetString(game::PlayerPrefManager::PurchasedCardsKey, ""), nullptr, false);
  if (doc.is_object() && doc.contains("cards") && doc["cards"].is_array())
    for (const State& element : doc["cards"]) {
      const bool hasId = element.is_object() && element.contains("id") && element["id"].is_string();
      const std::string id = hasId ? element["id"].get<std::string>() : std::string();
      if (known.count(id))
        cards[id] = cards.value(id, 0) + 1;
      else
        unknown.push_back(hasId ? State(id) : State(nullptr));
    }
  // What "My cards" shows: the cards out on the tables are not in hand.
  return {{"inHand", game::CardCollectionDisplay::CardsInHand(scene).size()},
          {"cards", std::move(cards)},
          {"unknown", std::move(unknown)}};
}

// Every stored pref as it is kept, with its type.
State StoredPrefs() {
  engine::KeyValueStore& store = engine::Store();
  State prefs = State::object();
  for (const std::string& key : store.Keys()) {
    auto kind = store.KindOf(key);
    if (!kind) continue;
    if (*kind == engine::StoreKind::Int)
      prefs[key] = {{"type", "int"}, {"value", store.GetInt(key)}};
    else if (*kind == engine::StoreKind::Float)
      prefs[key] = {{"type", "float"}, {"value", store.GetDouble(key)}};
    else
      prefs[key] = {{"type", "string"}, {"value", store.GetString(key)}};
  }
  return prefs;
}

// Player-wide progress, the same in every scene.
void Progress(engine::Scene& scene, State& state) {
  state["cash"] = game::PlayerPrefManager::GetCash().Dollars();
  state["collection"] = Collection(scene);
  state["prefs"] = StoredPrefs();
  state["served"] = game::PlayerPrefManager::GetServedCustomer();
  // The kept cash ledger: how many changes, what they add up to, and what of
  // the proof does not hold (nothing, as long as nothing is lost).
  std::vector<game::LedgerEntry> kept;
  std::string error;
  game::ReadKeptLedger(engine::Store(), kept, error);
  game::Money sum;
  for (const game::LedgerEntry& e : kept) sum += e.amount;
  State faults = State::array();
  for (const std::string& fault : game::CheckKeptLedger(engine::Store())) faults.push_back(fault);
  state["ledger"] = {{"changes", kept.size()},
                     {"sum", sum.Dollars()},
                     {"last", kept.empty() ? State() : State(game::CashReasonName(kept.back().reason))},
                     {"faults", faults}};
}

// Where the first-person player stands (metres, to the centimetre) and faces (degrees).
void Player(engine::Scene& scene, State& state) {
  auto* controller = scene.FindObjectOfType<engine::FirstPersonController>();
  if (!controller) return;
  const glm::vec3 at = controller->transform().position();
  // Whole numbers in double, so the JSON reads "-4.9" and never "-0".
  auto cm = Centimetres;
  auto degrees = [](float v) { return std::round(static_cast<double>(v)) + 0.0; };
  state["player"] = {{"x", cm(at.x)},
                     {"z", cm(at.z)},
                     {"yaw", degrees(controller->yaw())},
                     {"pitch", degrees(controller->pitch())}};
}

// One item with what it cost, what it is worth and what it sells for.
State ItemPrices(const game::Item& item) {
  return {{"name", item.itemName.empty() ? game::ItemTypeName(item.type) : item.itemName},
          {"cost", item.costPrice.Dollars()},
          {"market", item.marketPrice.Dollars()},
          {"sell", item.sellPrice.Dollars()}};
}

State HeldObject(game::PlayerInteraction& player) {
  engine::SceneObject* held = player.pickedObject.get();
  if (!held) return nullptr;
  State out;
  out["name"] = held->name;
  if (auto* box = held->GetComponent<game::Box>()) {
    game::Item* item = box->GetItem();
    out["item"] = item ? State(game::ItemTypeName(item->type)) : State(nullptr);
    out["count"] = box->itemCount();
    State items = State::array();
    for (const engine::TransformRef& slot : box->itemSlots)
      if (game::Item* inSlot = game::ItemInSlot(slot)) items.push_back(ItemPrices(*inSlot));
    out["items"] = std::move(items);
  }
  return out;
}

// The shop floor: shelves, the card holder, what the player holds, the price panel.
void ShopFloor(engine::Scene& scene, State& state) {
  std::vector<game::Shelf*> shelves;
  for (game::Shelf* shelf : scene.FindObjectsOfType<game::Shelf>(true))
    if (shelf->object().CompareTag("Shelf")) shelves.push_back(shelf);
  auto* player = scene.FindObjectOfType<game::PlayerInteraction>();
  if (shelves.empty() && !player) return;
  State& shop = state["shop"];
  shop["cash"] = game::PlayerPrefManager::GetCash().Dollars();
  shop["served"] = static_cast<int>(game::GameConstants::totalCustomerServed);
  State list = State::object();
  for (game::Shelf* shelf : shelves) {
    State s;
    s["item"] =
        shelf->itemType == game::ItemType::None ? State(nullptr) : State(game::ItemTypeName(shelf->itemType));
    s["count"] = shelf->itemCount();
    s["price"] = TextOf(shelf->priceTagText);
    State items = State::array();
    for (const engine::Ref<game::Item>& item : shelf->itemStack)
      if (item) items.push_back(ItemPrices(*item));
    s["items"] = std::move(items);
    list[PathOf(shelf->object())] = std::move(s);
  }
  shop["shelves"] = std::move(list);
  // Each display table slot: the card on sale there and its price.
  State tables = State::object();
  for (game::TableSlot* slot : scene.FindObjectsOfType<game::TableSlot>(true)) {
    game::Item* item = slot->shelf ? slot->shelf->TopItem() : nullptr;
    State t;
    // The slot keeps pointing at a sold card: only a card still on sale counts.
    const game::TableCard* onSale = item ? slot->tableCard.get() : nullptr;
    const game::CardData* card = onSale ? onSale->cardData.get() : nullptr;
    t["card"] = card ? State(card->cardName) : item ? State(item->ItemName()) : State(nullptr);
    t["id"] = card ? State(card->id) : State(nullptr);
    t["sell"] = item ? State(item->sellPrice.Dollars()) : State(nullptr);
    t["price"] = TextOf(slot->priceTagText);
    tables[PathOf(slot->object())] = std::move(t);
  }
  if (!tables.empty()) shop["tables"] = std::move(tables);
  if (player) {
    shop["held"] = HeldObject(*player);
    if (game::CardHolder* holder = player->cardHolder.get()) shop["holder"]["packs"] = holder->itemCount();
  }
  if (auto* panel = scene.FindObjectOfType<game::ItemInfoManager>()) {
    State p;
    p["sell"] = panel->sellPriceSlider ? panel->sellPriceSlider->value() : panel->sellPrice.DollarsFloat();
    p["text"] = TextOf(panel->sellPriceText);
    p["profit"] = TextOf(panel->profitText);
    shop["pricePanel"] = std::move(p);
  }
}

// What the load found of the kept shop: when it was saved, and what could not be read.
State Saved(bool kept, const std::string& at, const std::vector<game::AsideRow>& failed) {
  State out = {{"kept", kept}, {"at", at.empty() ? State(nullptr) : State(at)}};
  State list = State::array();
  for (const game::AsideRow& row : failed) list.push_back({{"source", row.source}, {"reason", row.reason}});
  out["failed"] = std::move(list);
  return out;
}

void Kept(engine::Scene& scene, State& state) {
  if (auto* keeper = scene.FindObjectOfType<game::ShopKeeper>())
    state["shop"]["saved"] = Saved(keeper->wasKept(), keeper->keptAt(), keeper->notLoaded());
}

// The door, and the laptop's cart and delivery countdown.
void ShopRun(engine::Scene& scene, State& state) {
  game::ShopManager* door = game::ShopManager::Instance;
  game::OrderManager* orders = game::OrderManager::Instance;
  auto here = [&scene](engine::Component* c) { return c && &c->scene() == &scene; };
  if (!here(door) && !here(orders)) return;
  State& shop = state["shop"];
  shop["open"] = static_cast<bool>(game::ShopManager::isShopOpen);
  if (!here(orders)) return;
  State items = State::object();
  for (int row = 0; row < game::OrderManager::kRows; ++row) {
    const std::vector<game::StockItem>* list = orders->CartList(row);
    if (!list || list->empty()) continue;
    items[list->front().itemName.empty() ? game::ItemTypeName(list->front().type) : list->front().itemName] =
        list->size();
  }
  shop["cart"]["items"] = std::move(items);
  // The cart's lines in the laptop's order, each a box of a dozen.
  State lines = State::array();
  for (int row = 0; row < game::OrderManager::kRows; ++row) {
    const std::vector<game::StockItem>* list = orders->CartList(row);
    if (!list || list->empty()) continue;
    const game::StockItem& first = list->front();
    lines.push_back({{"item", first.itemName.empty() ? game::ItemTypeName(first.type) : first.itemName},
                     {"boxes", list->size()},
                     {"boxPrice", game::BoxPrice(first).Dollars()},
                     {"total", (game::BoxPrice(first) * static_cast<int64_t>(list->size())).Dollars()}});
  }
  shop["cart"]["lines"] = std::move(lines);
  shop["cart"]["total"] = orders->GetTotalCost().Dollars();
  State order;
  order["placed"] = orders->isOrderPlaced;
  order["countdown"] = orders->isCountingDown() ? State(orders->timeRemaining()) : State(nullptr);
  if (game::OrderMenuUI* menu = game::OrderMenuUI::Instance; here(menu)) {
    order["menu"] = orders->panel && orders->panel->activeInHierarchy();
    order["status"] = TextOf(menu->statusText);
    order["timer"] = TextOf(menu->orderTimerText);
  }
  shop["order"] = std::move(order);
}

// The customers in the shop, the queue at the counter and the sale on it.
void Customers(engine::Scene& scene, State& state) {
  auto* counter = scene.FindObjectOfType<game::CounterManager>();
  std::vector<game::StoreNPCController*> customers = scene.FindObjectsOfType<game::StoreNPCController>();
  if (!counter && customers.empty()) return;
  State& shop = state["shop"];
  shop["customers"] = customers.size();
  // Where each one is and what it is at, for a report on a queue that stalls.
  State people = State::array();
  for (game::StoreNPCController* c : customers) {
    const glm::vec3 at = c->transform().position();
    auto cm = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0 + 0.0; };
    people.push_back({{"name", c->object().name},
                      {"x", cm(at.x)},
                      {"z", cm(at.z)},
                      {"doing", c->currentAnimation},
                      {"doneShopping", c->isDoneShopping()},
                      {"queueSpot", c->isDoneShopping() ? State(c->currentQueueuIndex) : State(nullptr)},
                      {"onSpot", c->isSetToQueue}});
  }
  shop["people"] = std::move(people);
  if (!counter) return;
  shop["queue"] = counter->customerQueue.size();
  shop["atCounter"] =
      counter->currentCustomer ? State(counter->currentCustomer->object().name) : State(nullptr);
  shop["counter"] = {{"player", static_cast<bool>(game::CounterManager::isPlayerOnCounter)},
                     {"bill", counter->TotalBill().Dollars()},
                     {"awaitingPayment", counter->isAwaitingPayment()}};
}

// The objective line and, on the first visits, the tutorial's step.
void Guidance(engine::Scene& scene, State& state) {
  auto here = [&scene](engine::Component* c) { return c && &c->scene() == &scene; };
  game::StoreObjectiveManager* objective = game::StoreObjectiveManager::Instance;
  game::StoreTutorialManager* tutorial = game::StoreTutorialManager::Instance;
  // The tutorial is kept across scenes; it counts only in the shop.
  if (!here(objective) && !(tutorial && (here(objective) || scene.FindObjectOfType<game::ShelfManager>())))
    return;
  State& shop = state["shop"];
  if (here(objective)) {
    const bool shown = objective->objectivePanel ? objective->objectivePanel->activeInHierarchy() : true;
    shop["objective"] = shown ? State(TextOf(objective->objectiveTextUI)) : State(nullptr);
  }
  if (tutorial)
    shop["tutorial"] = {{"step", tutorial->currentStepIndex}, {"text", TextOf(tutorial->objectiveTextUI)}};
  else
    shop["tutorial"] = nullptr;
}

// What the heads-up display shows: cash, served, the action buttons on
// offer and the panels that are up.
void Hud(engine::Scene& scene, State& state) {
  game::ShopHud* hud = game::ShopHud::Instance;
  if (!hud || &hud->scene() != &scene) return;
  State& out = state["hud"];
  out["cash"] = TextOf(hud->playerCashText);
  out["served"] = TextOf(hud->customerServedText);
  State buttons = State::array();
  State panels = State::array();
  if (engine::SceneObject* gameplay = hud->gameplayUICanvas.get()) {
    for (engine::Transform* child : gameplay->transform().children()) {
      engine::SceneObject& o = child->object();
      if (!o.activeInHierarchy() || !o.GetComponent<engine::ui::Button>()) continue;
      auto* label = o.GetComponentInChildren<engine::ui::Text>();
      buttons.push_back(label && !label->plainText().empty() ? label->plainText() : o.name);
    }
    // A panel is up when something of it is drawn: a group without a picture
    // of its own names its drawn parts ("Ordering/Delivery Timer").
    if (engine::Transform* canvas = gameplay->transform().parent())
      for (engine::Transform* child : canvas->children()) {
        engine::SceneObject& o = child->object();
        if (&o == gameplay || !o.activeInHierarchy() || o.GetComponent<engine::ui::Button>()) continue;
        if (o.GetComponent<engine::ui::Graphic>()) {
          panels.push_back(o.name);
          continue;
        }
        for (engine::Transform* part : child->children())
          if (part->object().activeInHierarchy() && part->object().GetComponent<engine::ui::Graphic>())
            panels.push_back(o.name + "/" + part->object().name);
      }
  }
  out["gameplay"] = hud->gameplayUICanvas && hud->gameplayUICanvas->activeInHierarchy();
  out["buttons"] = std::move(buttons);
  out["panels"] = std::move(panels);
}

}  // namespace

void RegisterShopState() {
  // clang-format off
  state::AddStateSection("progress", Progress);
  state::AddStateSection("player", Player);
  state::AddStateSection("shop floor", ShopFloor);
  state::AddStateSection("shop run", ShopRun);
  state::AddStateSection("customers", Customers);
  state::AddStateSection("guidance", Guidance);
  state::AddStateSection("hud", Hud);
  state::AddStateSection("shop saved", Kept);
  // clang-format on
}

}  // namespace scenes
