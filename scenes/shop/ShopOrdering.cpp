// The laptop's order menu and delivery countdown, and the shop door.
#include <string>

#include "engine/physics/Shape.h"
#include "game/catalogue/ItemType.h"
#include "game/shell/PointerLock.h"
#include "game/shop/ordering/ItemUIHandler.h"
#include "game/shop/ordering/OrderManager.h"
#include "game/shop/ordering/OrderMenuUI.h"
#include "game/shop/ordering/ShopManager.h"
#include "scenes/kit/Props.h"
#include "scenes/kit/UiKit.h"
#include "scenes/shop/ShopParts.h"
#include "scenes/shop/StockTemplates.h"

namespace scenes::shop {

using namespace scenes::ui;
using engine::SceneObject;
using game::ItemType;
namespace p = scenes::props;

namespace {

constexpr glm::vec4 kBezel{0.16f, 0.17f, 0.20f, 1};
constexpr glm::vec4 kScreen{0.93f, 0.95f, 0.98f, 1};
constexpr glm::vec4 kTitleBar{0.17f, 0.37f, 0.72f, 1};
constexpr glm::vec4 kBottomBar{0.85f, 0.88f, 0.93f, 1};
constexpr glm::vec4 kMutedText{0.38f, 0.41f, 0.48f, 1};
constexpr glm::vec4 kTotalText{0.83f, 0.35f, 0.0f, 1};

// The stock grades' colours, as on the boxes' labels.
glm::vec4 GradeColor(ItemType type) {
  static const uint32_t colors[] = {0x9aa3b5, 0x3f7de0, 0x9b4fd6, 0xe8b52f};
  return p::Hex(colors[(static_cast<int>(type) - 1) % 4]);
}

engine::ui::Widget& WidgetOf(SceneObject& o) {
  return *o.GetComponent<engine::ui::Widget>();
}

// One menu row: icon, name, unit and box prices, and the quantity between minus and plus.
void BuildRow(SceneObject& items, int id, ItemType type) {
  const int column = id / 4, line = id % 4;
  SceneObject& card = Panel(items, "Row " + std::to_string(id), Alignment::TopLeft,
                            {14 + column * 528.0f, line * 112.0f}, {514, 102}, {1, 1, 1, 1}, 10);
  auto& row = card.AddComponent<game::ItemUIHandler>();
  row.itemID = id;
  const bool pack = game::IsPack(type);
  SceneObject& icon = Panel(card, "Icon", Alignment::Left, {pack ? 20.0f : 10.0f, 0},
                            pack ? glm::vec2(54, 78) : glm::vec2(76, 58), {1, 1, 1, 1}, 6);
  Panel(icon, "Band", Alignment::Center, {0, 0}, {pack ? 54.0f : 76.0f, 12}, {1, 1, 1, 0.85f}, 0)
      .GetComponent<engine::ui::Image>()
      ->raycastTarget = false;
  row.itemImage = *icon.GetComponent<engine::ui::Image>();
  row.itemIcon = GradeColor(type);
  auto& name =
      Label(card, "Name", "", Alignment::TopLeft, {92, 8}, {214, 34}, 26, colors::kDarkText, Alignment::Left);
  name.bold = true;
  row.itemNameText = name;
  row.unitPriceText =
      Label(card, "Unit Price", "", Alignment::TopLeft, {92, 44}, {214, 26}, 20, kMutedText, Alignment::Left);
  row.costPriceText = Label(card, "Box Price", "", Alignment::TopLeft, {92, 70}, {214, 26}, 20,
                            colors::kDarkText, Alignment::Left);
  row.minusButton = Button(
      card, "Minus", "-", Alignment::Right, {-146, 0}, {58, 58}, [&row] { row.DecrementQuantity(); },
      colors::kGrey, 36);
  auto& quantity = Label(card, "Quantity", "0", Alignment::Right, {-82, 0}, {60, 50}, 30, colors::kDarkText);
  quantity.bold = true;
  row.quantityText = quantity;
  row.addButton = Button(
      card, "Plus", "+", Alignment::Right, {-16, 0}, {58, 58}, [&row] { row.IncrementQuantity(); },
      colors::kGreen, 36);
}

// The menu as a laptop: a dark bezel around a screen with a title bar, the
// rows, and a bar with the cash, the total, the status and the order buttons.
SceneObject& BuildMenu(SceneObject& group, game::OrderManager& orders) {
  // The menu component stays awake while its panel is hidden.
  auto& menu = group.AddComponent<game::OrderMenuUI>();
  SceneObject& shade = FullPanel(group, "Order Menu", colors::kShade);
  SceneObject& bezel = Panel(shade, "Laptop", Alignment::Center, {0, 26}, {1100, 640}, kBezel, 26);
  Panel(bezel, "Camera", Alignment::Top, {0, 8}, {8, 8}, {0.05f, 0.05f, 0.06f, 1}, 4);
  Panel(shade, "Hinge", Alignment::Bottom, {0, -4}, {1160, 14}, {0.30f, 0.32f, 0.36f, 1}, 7);
  SceneObject& screen = FullPanel(bezel, "Screen", kScreen, 22);
  screen.GetComponent<engine::ui::Image>()->cornerRadius = 8;

  SceneObject& title = Panel(screen, "Title Bar", Alignment::Top, {0, 0}, {1056, 58}, kTitleBar, 8);
  Label(title, "Title", "Card Supply Co.  -  Order Stock", Alignment::Left, {20, 0}, {700, 44}, 28,
        colors::kText, Alignment::Left)
      .bold = true;
  Label(title, "Hint", "Boxes of 12", Alignment::Right, {-84, 0}, {220, 36}, 20, {0.85f, 0.9f, 1, 1},
        Alignment::Right);
  Button(
      title, "Close", "X", Alignment::Right, {-8, 0}, {58, 46}, [&orders] { orders.HidePanel(); },
      colors::kRed, 26);

  SceneObject& items = Group(screen, "Items");
  WidgetOf(items).Place(Alignment::TopLeft, {0, 68}, {1056, 440});
  for (int id = 0; id < game::OrderManager::kRows; ++id) BuildRow(items, id, static_cast<ItemType>(id + 1));
  menu.availableItemsPanel = items;

  SceneObject& bar = Panel(screen, "Bottom Bar", Alignment::Bottom, {0, 0}, {1056, 78}, kBottomBar, 8);
  Label(bar, "Cash Caption", "Cash", Alignment::Left, {20, -18}, {150, 24}, 18, kMutedText, Alignment::Left);
  auto& cash =
      Label(bar, "Cash", "0", Alignment::Left, {20, 12}, {160, 36}, 28, colors::kDarkText, Alignment::Left);
  cash.bold = true;
  menu.playerCashText = cash;
  Label(bar, "Total Caption", "Total", Alignment::Left, {196, -18}, {150, 24}, 18, kMutedText,
        Alignment::Left);
  auto& total =
      Label(bar, "Total", "$0.00", Alignment::Left, {196, 12}, {180, 36}, 28, kTotalText, Alignment::Left);
  total.bold = true;
  menu.totalCostText = total;
  // Between the total and Clear (which starts 402 units from the right), two lines at most.
  menu.statusText =
      Label(bar, "Status", "", Alignment::Left, {378, 0}, {266, 64}, 20, colors::kDarkText, Alignment::Left);
  Button(
      bar, "Clear", "Clear", Alignment::Right, {-262, 0}, {140, 58}, [&orders] { orders.ClearCart(); },
      colors::kGrey, 24);
  // Bound to the order by the menu itself when it starts.
  menu.placeOrderButton = Button(
      bar, "Place Order", "Place Order", Alignment::Right, {-16, 0}, {232, 58}, [] {}, colors::kGreen, 26);
  // The shipped menu has no cash cheats; AddMoney and SubtractMoney stay unbound.

  shade.transform().SetLocalScale(glm::vec3(0));  // the first opening grows it too
  shade.AddComponent<game::ModalPanel>().onEscape = [&orders] { orders.HidePanel(); };
  shade.SetActive(false);
  orders.orderMenuUI = menu;
  return shade;
}

// The countdown on the HUD, with the skip control (a rewarded ad).
SceneObject& BuildTimer(SceneObject& group, game::OrderManager& orders, game::OrderMenuUI& menu) {
  SceneObject& panel =
      Panel(group, "Delivery Timer", Alignment::Top, {0, 76}, {500, 130}, colors::kPanel, 18);
  Label(panel, "Caption", "Delivery arrives in", Alignment::TopLeft, {24, 14}, {260, 30}, 22,
        {0.8f, 0.82f, 0.88f, 1}, Alignment::Left);
  auto& timer = Label(panel, "Time", "00:30", Alignment::TopLeft, {24, 46}, {250, 70}, 56, colors::kText,
                      Alignment::Left);
  timer.bold = true;
  menu.orderTimerText = timer;
  Button(
      panel, "Skip", "Skip (Ad)", Alignment::Right, {-20, 0}, {190, 78}, [&orders] { orders.SkipTimer(); },
      colors::kAccent, 26);
  panel.SetActive(false);
  return panel;
}

void BuildLaptop(engine::Scene& scene) {
  SceneObject* laptop = scene.Find("Desk/Laptop");
  SceneObject* hud = scene.Find("HUD");
  SceneObject* point = scene.Find("Delivery Point");
  if (!laptop || !hud || !point) return;
  auto& orders = laptop->AddComponent<game::OrderManager>();
  for (int i = 1; i <= game::OrderManager::kRows; ++i) {
    const auto type = static_cast<ItemType>(i);
    orders.availableItems.push_back({type, game::ItemDisplayName(type), CostPrice(type)});
  }
  const engine::Template** prefabs[] = {
      &orders.ItemPrefabOne,  &orders.ItemPrefabTwo, &orders.ItemPrefabThree, &orders.ItemPrefabFour,
      &orders.ItemPrefabFive, &orders.ItemPrefabSix, &orders.ItemPrefabSeven, &orders.ItemPrefabEight};
  for (int i = 0; i < game::OrderManager::kRows; ++i)
    *prefabs[i] = &DeliveryBoxTemplate(static_cast<ItemType>(i + 1));

  // Deliveries stand in front of the mat, clear of the desk and its chair,
  // eight to a row; the next rows come further into the shop.
  SceneObject& rowStart = p::Node(scene, "Delivery Row", {-1.4f, 0.02f, 1.2f}, point);
  orders.packageSpawnPoint = rowStart.transform();
  orders.packageSpawnDistance = 0.8f;
  orders.boxesPerRow = 8;
  orders.rowSpacing = 0.7f;

  SceneObject& group = Group(*hud, "Ordering");
  orders.panel = BuildMenu(group, orders);
  orders.timerPanel = BuildTimer(group, orders, *group.GetComponent<game::OrderMenuUI>());
  // Under the pause menu and the loading screen, over the gameplay controls.
  if (engine::Transform* gameplay = hud->transform().Find("Gameplay"))
    group.transform().SetSiblingIndex(gameplay->GetSiblingIndex() + 1);
}

// The sign plate shows green to the shop floor when open and red when closed
// (bright, as the floor sees its shaded side).
void BuildDoorSign(engine::Scene& scene) {
  SceneObject* plate = scene.Find("Door/Sign Plate");
  if (!plate) return;
  p::Block(scene, "Open Face", {0, 0, -0.022f}, {0.84f, 0.29f, 0.004f}, p::Hex(0x5fe07a), p::Collide::None,
           plate);
  p::Block(scene, "Open Stripe", {0, 0, -0.025f}, {0.6f, 0.06f, 0.003f}, p::Hex(0xf4f1e8), p::Collide::None,
           plate);
  p::Block(scene, "Closed Face", {0, 0, 0.022f}, {0.84f, 0.29f, 0.004f}, p::Hex(0xf0503f), p::Collide::None,
           plate);
  p::Block(scene, "Closed Stripe", {0, 0, 0.025f}, {0.6f, 0.06f, 0.003f}, p::Hex(0xf4f1e8), p::Collide::None,
           plate);
  auto& shop = plate->AddComponent<game::ShopManager>();
  shop.plateObject = *plate;
  shop.forwardDistance = 1.5f;
}

}  // namespace

void BuildOrdering(engine::Scene& scene) {
  BuildLaptop(scene);
  BuildDoorSign(scene);
}

}  // namespace scenes::shop
