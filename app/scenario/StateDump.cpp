#include "app/scenario/StateDump.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/input/FirstPersonController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/GameConstants.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/CardHolder.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/ItemInfoManager.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/hud/HUDHandler.h"
#include "game/shop/hud/StoreObjectiveManager.h"
#include "game/shop/hud/StoreTutorialManager.h"
#include "game/shop/ordering/OrderManager.h"
#include "game/shop/ordering/OrderMenuUI.h"
#include "game/shop/ordering/ShopManager.h"

namespace app::scenario {

namespace {

std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.name;
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->object().name + "/" + path;
  return path;
}

std::string TextOf(const engine::Ref<engine::ui::Text>& text) {
  return text ? text->plainText() : std::string();
}

// Player-wide progress, the same in every scene.
void Progress(engine::Scene& scene, State& state) {
  state["scene"] = scene.name();
  state["cash"] = game::PlayerPrefManager::GetCash();
  state["collection"] = game::PlayerPrefManager::GetPurchasedCards().size();
  state["served"] = game::PlayerPrefManager::GetServedCustomer();
}

// Where the first-person player stands (metres, to the centimetre) and faces (degrees).
void Player(engine::Scene& scene, State& state) {
  auto* controller = scene.FindObjectOfType<engine::FirstPersonController>();
  if (!controller) return;
  const glm::vec3 at = controller->transform().position();
  // Whole numbers in double, so the JSON reads "-4.9" and never "-0".
  auto cm = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0 + 0.0; };
  auto degrees = [](float v) { return std::round(static_cast<double>(v)) + 0.0; };
  state["player"] = {{"x", cm(at.x)},
                     {"z", cm(at.z)},
                     {"yaw", degrees(controller->yaw())},
                     {"pitch", degrees(controller->pitch())}};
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
  shop["cash"] = game::PlayerPrefManager::GetCash();
  shop["served"] = static_cast<int>(game::GameConstants::totalCustomerServed);
  State list = State::object();
  for (game::Shelf* shelf : shelves) {
    State s;
    s["item"] =
        shelf->itemType == game::ItemType::None ? State(nullptr) : State(game::ItemTypeName(shelf->itemType));
    s["count"] = shelf->itemCount();
    s["price"] = TextOf(shelf->priceTagText);
    list[PathOf(shelf->object())] = std::move(s);
  }
  shop["shelves"] = std::move(list);
  if (player) {
    shop["held"] = HeldObject(*player);
    if (game::CardHolder* holder = player->cardHolder.get()) shop["holder"]["packs"] = holder->itemCount();
  }
  if (auto* panel = scene.FindObjectOfType<game::ItemInfoManager>()) {
    State p;
    p["sell"] = panel->sellPriceSlider ? panel->sellPriceSlider->value() : panel->sellPrice;
    p["text"] = TextOf(panel->sellPriceText);
    p["profit"] = TextOf(panel->profitText);
    shop["pricePanel"] = std::move(p);
  }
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
  shop["cart"]["total"] = orders->GetTotalCost();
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
  if (!counter) return;
  shop["queue"] = counter->customerQueue.size();
  shop["atCounter"] =
      counter->currentCustomer ? State(counter->currentCustomer->object().name) : State(nullptr);
  shop["counter"] = {{"player", static_cast<bool>(game::CounterManager::isPlayerOnCounter)},
                     {"bill", counter->TotalBill()},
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
  game::HUDHandler* hud = game::HUDHandler::Instance;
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

struct NamedSection {
  std::string name;
  StateSection section;
};

std::vector<NamedSection>& Sections() {
  static std::vector<NamedSection> sections = {
      // clang-format off
      {"progress", Progress},
      {"player", Player},
      {"shop floor", ShopFloor},
      {"shop run", ShopRun},
      {"customers", Customers},
      {"guidance", Guidance},
      {"hud", Hud},
      // clang-format on
  };
  return sections;
}

void DumpObject(const engine::SceneObject& o, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += o.name.empty() ? "(no name)" : o.name;
  if (!o.tag.empty()) out += fmt::format("  tag={}", o.tag);
  if (o.layer() != 0) out += fmt::format("  layer={}", engine::Layers::LayerToName(o.layer()));
  if (!o.activeSelf())
    out += "  (inactive)";
  else if (!o.activeInHierarchy())
    out += "  (inactive parent)";
  std::string components;
  for (auto& c : o.components()) {
    if (c->isDestroyed()) continue;
    components += components.empty() ? "" : " ";
    components += ComponentName(*c);
    if (!c->enabled()) components += "(off)";
  }
  if (!components.empty()) out += "  [" + components + "]";
  if (auto* text = o.GetComponent<engine::ui::Text>()) out += fmt::format("  \"{}\"", text->text);
  out += '\n';
  // Runs of identical siblings (floor tiles, shelf points) read as one line with a count.
  std::string previous;
  int repeats = 0;
  auto flush = [&] {
    if (repeats > 1) previous.insert(previous.find('\n'), fmt::format("  (x{})", repeats));
    out += previous;
  };
  for (const engine::Transform* child : o.transform().children()) {
    if (child->object().isDestroyed()) continue;
    std::string text;
    DumpObject(child->object(), depth + 1, text);
    if (repeats > 0 && text == previous) {
      ++repeats;
      continue;
    }
    if (repeats > 0) flush();
    previous = std::move(text);
    repeats = 1;
  }
  if (repeats > 0) flush();
}

}  // namespace

void AddStateSection(std::string name, StateSection section) {
  Sections().push_back({std::move(name), std::move(section)});
}

State DumpState(engine::Scene& scene) {
  State state = State::object();
  for (auto& s : Sections()) s.section(scene, state);
  return state;
}

const State* StateAt(const State& state, std::string_view dottedKey) {
  const State* at = &state;
  std::string_view rest = dottedKey;
  while (true) {
    size_t dot = rest.find('.');
    std::string part(rest.substr(0, dot));
    if (at->is_object()) {
      // Keys may hold dots themselves ("Rack 1/Shelf 2" does not, prices do): try the longest first.
      const State* found = nullptr;
      if (auto it = at->find(std::string(rest)); it != at->end()) return &*it;
      if (auto it = at->find(part); it != at->end()) found = &*it;
      if (!found) return nullptr;
      at = found;
    } else if (at->is_array()) {
      char* end = nullptr;
      unsigned long index = std::strtoul(part.c_str(), &end, 10);
      if (part.empty() || *end != '\0' || index >= at->size()) return nullptr;
      at = &(*at)[index];
    } else {
      return nullptr;
    }
    if (dot == std::string_view::npos) return at;
    rest = rest.substr(dot + 1);
  }
}

std::string DumpScene(const engine::Scene& scene) {
  std::string out = fmt::format("scene \"{}\"\n", scene.name());
  for (const engine::SceneObject* root : scene.RootObjects())
    if (!root->isDestroyed()) DumpObject(*root, 1, out);
  return out;
}

std::string ComponentName(const engine::Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

}  // namespace app::scenario
