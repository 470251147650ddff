/*
 * Builds the checkout at the shop's counter and wires it to the HUD. BuildCheckout finds or adds
 * the CounterManager, has the helpers make the counter camera, arrow, cash drawer, till screens,
 * keypad and change register, and stores what they return in the manager. Keypad and register get
 * a reference back to the manager, while their buttons call straight into the Calculator or
 * CashSystem on the same panel. The fixtures, the HUD and the customer spawner with its templates
 * must be in the scene first, since they are looked up once, by name or type.
 */
#include <array>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/physics/BoxShape.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Format.h"
#include "engine/ui/WorldAnchor.h"
#include "game/shell/PointerLock.h"
#include "game/shop/checkout/Calculator.h"
#include "game/shop/checkout/CashSpawner.h"
#include "game/shop/checkout/CashSystem.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/checkout/CounterPlayer.h"
#include "game/shop/checkout/CounterTop.h"
#include "game/shop/checkout/Payment.h"
#include "game/shop/customers/CustomerPayment.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/hud/NoticeLine.h"
#include "game/shop/hud/ShopHud.h"
#include "scenes/kit/Props.h"
#include "scenes/kit/UiKit.h"
#include "scenes/shop/ShopParts.h"

namespace scenes::shop {

namespace p = scenes::props;
using namespace scenes::ui;
using engine::SceneObject;

namespace {

// The counter's frame: x < 0 is the customers' side, the top is at y = 1.
constexpr float kTop = 1.0f;

// A child made here takes the whole path as its name and sits at the counter's origin, level with
// the top, so callers pass plain names without slashes.
SceneObject& Child(engine::Scene& scene, SceneObject& parent, const char* path) {
  if (engine::Transform* t = parent.transform().Find(path)) return t->object();
  // Built by the fixtures; a missing one is made here so the checkout still works.
  return p::Node(scene, path, {0, kTop, 0}, &parent);
}

// The customers' payment items carry what takes them at the counter.
engine::Template Takeable(engine::Template payment, bool byCash) {
  // A template that tests empty goes back unwrapped, so no wrapper is put around a build that is
  // not there.
  if (!payment) return payment;
  auto build = payment.build;
  // The old build function is copied into the new one. Reading it through payment.build instead
  // would find the wrapper itself, which has just taken its place.
  payment.build = [build, byCash](SceneObject& root) {
    build(root);
    // byCash is set only on a Payment added here; one that the template's own build added keeps
    // its value.
    if (!root.GetComponent<game::Payment>()) root.AddComponent<game::Payment>().byCash = byCash;
  };
  return payment;
}

// The payment prefabs are fields of a component that exists only once a customer is built, so they
// can't be changed on the template. The wrapper runs the old build first and then swaps the
// prefabs on that one customer.
engine::Template WithTakeablePayments(engine::Template customer) {
  auto build = customer.build;
  customer.build = [build](SceneObject& root) {
    build(root);
    for (auto* pay : root.GetComponentsInChildren<game::CustomerPayment>(true)) {
      pay->cashPrefab = Takeable(pay->cashPrefab, true);
      pay->cardPrefab = Takeable(pay->cardPrefab, false);
    }
  };
  return customer;
}

// ---- cash pieces and payment items ----

const engine::Template& DollarTemplate() {
  // A function static, made on the first call and kept until the program ends. BuildCheckout hands
  // its address to the CashSpawner, so it must not become a local or a temporary; the two coin
  // templates follow the same rule.
  static const engine::Template t{
      "Dollar Bill", [](SceneObject& root) {
        p::Draw(root, engine::MeshShape::Cube({0.15f, 0.003f, 0.07f}), p::Hex(0x5f9e57));
        // The bill is 0.003 thick, so its upper face is at 0.0015. The seal, 0.001 thick and
        // centred at 0.002, starts exactly there and doesn't sink into the bill.
        p::Block(root.scene(), "Seal", {0, 0.002f, 0}, {0.03f, 0.001f, 0.03f}, p::Hex(0xd8e8c8),
                 p::Collide::None, &root);
      }};
  return t;
}

const engine::Template& SilverCoinTemplate() {
  static const engine::Template t{"Silver Coin", [](SceneObject& root) {
                                    p::Draw(root, engine::MeshShape::Cylinder(0.011f, 0.003f, 12),
                                            p::Hex(0xc9ced6));
                                  }};
  return t;
}

const engine::Template& BrownCoinTemplate() {
  static const engine::Template t{"Brown Coin", [](SceneObject& root) {
                                    p::Draw(root, engine::MeshShape::Cylinder(0.013f, 0.003f, 12),
                                            p::Hex(0xb0703a));
                                  }};
  return t;
}

// ---- the counter ----

SceneObject& BuildCounterView(engine::Scene& scene, SceneObject& counter) {
  // Behind the counter, looking over it at the customer at the front.
  SceneObject& view = p::Node(scene, "Counter Player", {1.25f, 1.5f, 0}, &counter, {-18, 90, 0});
  view.tag = "MainCamera";
  auto& camera = view.AddComponent<engine::Camera>();
  camera.fieldOfView = 60;
  camera.nearClip = 0.05f;
  camera.clearColor = {0.62f, 0.80f, 0.94f, 1};
  auto& player = view.AddComponent<game::CounterPlayer>();
  player.mainCamera = camera;
  // Seated, the mouse points at what to tap instead of turning the view.
  view.AddComponent<game::ModalPanel>().coversWorld = false;
  // Switched off last, once camera, player and panel are on it. The manager gets this object as
  // counterPlayer.
  view.SetActive(false);
  return view;
}

SceneObject& BuildArrow(engine::Scene& scene, SceneObject& counter) {
  SceneObject& arrow = p::Node(scene, "Pick Item Arrow", {-0.2f, kTop + 0.45f, -0.2f}, &counter);
  const glm::vec4 yellow = p::Hex(0xffc531);
  p::Block(scene, "Shaft", {0, 0.08f, 0}, {0.03f, 0.14f, 0.03f}, yellow, p::Collide::None, &arrow);
  // The 45 degree turn stands the square head on its corner, so it reads as an arrow point. Its
  // lower corner ends about 0.06 below the arrow's origin, and its upper part overlaps the shaft,
  // which starts at 0.01.
  SceneObject& tip = p::Node(scene, "Tip", {0, -0.01f, 0}, &arrow, {0, 0, 45});
  p::Block(scene, "Head", {0, 0, 0}, {0.07f, 0.07f, 0.03f}, yellow, p::Collide::None, &tip);
  // Bobs the arrow between its resting height of 1.45 and 1.51 in the counter's frame, 0.6 seconds
  // each way, without end. The goal is worked out from the current position, so the arrow must
  // stand in its place before this line.
  engine::Tweens::LocalMove(arrow.transform(), arrow.transform().localPosition() + glm::vec3(0, 0.06f, 0),
                            0.6f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
  arrow.SetActive(false);
  return arrow;
}

// Returns the drawer and not the register, because only the drawer is shown and hidden; the
// register's body stays on the counter.
SceneObject& BuildCashDrawer(engine::Scene& scene, SceneObject& counter) {
  // The quarter turn points the register's own -Z, where the drawer sticks out, at the
  // shopkeeper's side of the counter.
  SceneObject& reg = p::Node(scene, "Cash Register", {0.2f, kTop, 0.45f}, &counter, {0, -90, 0});
  p::Block(scene, "Register Body", {0, 0.07f, 0}, {0.34f, 0.14f, 0.3f}, p::Hex(0x30343c), p::Collide::None,
           &reg);
  p::Block(scene, "Register Keys", {0, 0.15f, 0.02f}, {0.26f, 0.02f, 0.16f}, p::Hex(0x59606b),
           p::Collide::None, &reg);
  // The open drawer, shown while the change is being counted.
  SceneObject& drawer = p::Node(scene, "Cash Drawer", {0, 0.03f, -0.22f}, &reg);
  p::Block(scene, "Tray", {0, 0, 0}, {0.32f, 0.05f, 0.16f}, p::Hex(0x3a3f4a), p::Collide::None, &drawer);
  // Slots run from x = -0.12 to 0.12 in steps of 0.06. The first three have the colour of the
  // dollar bills, the last two that of the silver coins.
  for (int i = 0; i < 5; ++i)
    p::Block(scene, "Slot", {-0.12f + 0.06f * i, 0.027f, 0}, {0.05f, 0.005f, 0.13f},
             i < 3 ? p::Hex(0x5f9e57) : p::Hex(0xc9ced6), p::Collide::None, &drawer);
  drawer.SetActive(false);
  return drawer;
}

// Returns the text, not the panel around it. To show or hide the whole screen, callers go up one
// parent from the text, so the label has to stay a direct child of the panel.
engine::ui::Text& ScreenLabel(SceneObject& canvas, const char* name, const std::string& text,
                              engine::Transform& at, glm::vec4 color) {
  SceneObject& panel = Panel(canvas, name, Alignment::TopLeft, {0, 0}, {210, 56}, color, 8);
  // The label floats over the counter's view, so it must not catch clicks meant for things in the
  // world behind it.
  panel.GetComponent<engine::ui::Image>()->raycastTarget = false;
  // Centred on the screen it stands for.
  panel.GetComponent<engine::ui::Widget>()->pivot = {0.5f, 0.5f};
  auto& anchor = panel.AddComponent<engine::ui::WorldAnchor>();
  anchor.target = at;
  anchor.offset = {0, 0, -0.03f};
  anchor.maxDistance = 4.0f;
  // The till stands at the side of the counter's view.
  anchor.keepInWindow = true;
  return Label(panel, "Text", text, Alignment::Center, {0, 0}, {200, 50}, 26, colors::kText);
}

// ---- the panels ----

// On the left, so the till's screen on the right stays in view.
game::Calculator& BuildKeypad(SceneObject& hudCanvas) {
  SceneObject& panel = Panel(hudCanvas, "Keypad", Alignment::Left, {40, 0}, {360, 600});
  // The component sits on the same panel as its buttons, whose callbacks hold it by reference.
  // Moving it to an object that could go away sooner would leave those callbacks dangling.
  auto& keypad = panel.AddComponent<game::Calculator>();
  panel.AddComponent<game::ModalPanel>();
  Label(panel, "Title", "Card payment", Alignment::Top, {0, 16}, {320, 40}, 28).bold = true;
  Label(panel, "Bill Caption", "Bill $", Alignment::TopLeft, {28, 66}, {120, 40}, 26, colors::kText,
        Alignment::Left);
  keypad.totalBillText = Label(panel, "Bill", "", Alignment::TopRight, {-28, 66}, {180, 40}, 28,
                               colors::kAccent, Alignment::Right);
  SceneObject& display =
      Panel(panel, "Display", Alignment::Top, {0, 116}, {304, 64}, {0.02f, 0.05f, 0.04f, 1}, 8);
  keypad.displayText =
      Label(display, "Entry", "", Alignment::Center, {0, 0}, {284, 56}, 34, colors::kText, Alignment::Right);
  // Listed in reading order, three to a row: i % 3 gives the column and i / 3 the row. "2" is
  // entry 7, so it lands at x = 0, y = 192 + 2 * 70 = 332. The last row ends at 402 + 64 = 466,
  // where the problem line begins.
  static const std::array<const char*, 12> keys{"7", "8", "9", "4", "5", "6", "1", "2", "3", ".", "0", "C"};
  for (int i = 0; i < 12; ++i) {
    // The callback below copies this string, as it is called long after the loop has ended. The
    // point goes through OnDigitPressed like the digits; only "C" has a handler of its own.
    const std::string key = keys[i];
    const glm::vec2 at{-104.0f + 104.0f * (i % 3), 192.0f + 70.0f * (i / 3)};
    if (key == "C")
      Button(
          panel, "Clear", "C", Alignment::Top, at, {92, 64}, [&keypad] { keypad.OnClearPressed(); },
          colors::kRed, 30);
    else
      Button(
          panel, "Key " + key, key, Alignment::Top, at, {92, 64},
          [&keypad, key] { keypad.OnDigitPressed(key); }, colors::kGrey, 30);
  }
  // Between the keys and Deduct.
  keypad.wrongAmountLine = Label(panel, "Problem", "", Alignment::Top, {0, 466}, {320, 34}, 22, colors::kRed)
                               .object()
                               .AddComponent<game::NoticeLine>();
  Button(
      panel, "Deduct", "Deduct", Alignment::Bottom, {0, -24}, {304, 68},
      [&keypad] { keypad.OnDeductPressed(); }, colors::kGreen, 30);
  panel.SetActive(false);
  return keypad;
}

// On the right, over the till: the change lands on the left of the counter.
// Below the pause button, so it fits 720 units with a margin.
game::CashSystem& BuildRegister(SceneObject& hudCanvas) {
  SceneObject& panel = Panel(hudCanvas, "Register", Alignment::BottomRight, {-40, -24}, {440, 600});
  auto& cash = panel.AddComponent<game::CashSystem>();
  panel.AddComponent<game::ModalPanel>();
  Label(panel, "Title", "Give change", Alignment::Top, {0, 12}, {400, 40}, 28).bold = true;
  // Makes one row of the sums at the top of the panel. The rows are 34 high and 34 apart, so they
  // touch without overlapping.
  auto line = [&panel](const char* name, float y) -> engine::ui::Text& {
    return Label(panel, name, "", Alignment::TopLeft, {30, y}, {380, 34}, 25, colors::kText, Alignment::Left);
  };
  cash.totalBillText = line("Total", 58);
  cash.cashReceivedText = line("Received", 92);
  cash.cashGivenText = line("Giving", 126);
  cash.changeToGiveText = line("Changes", 160);
  cash.cashGivenText->bold = true;
  // Bills on the left, coins on the right, in the register's own order.
  for (int i = 0; i < static_cast<int>(cash.cashDenominations.size()); ++i) {
    // Copied into the button's callback, so a later change to cashDenominations would not alter
    // what an existing button gives.
    const game::Money amount = cash.cashDenominations[i];
    // The first five denominations count as bills whatever their value, so the order of the list
    // matters. Entry 7 is a coin in row 7 % 5 = 2, at x = 100, y = 202 + 108 = 310. There is room
    // for ten: an entry 10 would land on the same place as entry 5.
    const bool bill = i < 5;
    const glm::vec2 at{bill ? -100.0f : 100.0f, 202.0f + 54.0f * (i % 5)};
    const std::string text = bill ? "$" + amount.ToShort() : "$" + amount.ToF2();
    Button(
        panel, "Give " + amount.ToShort(), text, Alignment::Top, at, {180, 50},
        [&cash, amount] { cash.AddCashGiven(amount); }, bill ? colors::kGreen : colors::kGrey, 26);
  }
  // Between the pieces and Reset and Pay.
  cash.wrongAmountLine = Label(panel, "Problem", "", Alignment::Top, {0, 474}, {400, 40}, 24, colors::kRed)
                             .object()
                             .AddComponent<game::NoticeLine>();
  Button(
      panel, "Reset", "Reset", Alignment::BottomLeft, {30, -20}, {180, 60},
      [&cash] { cash.ResetCalculations(); }, colors::kRed, 28);
  Button(
      panel, "Pay", "Pay", Alignment::BottomRight, {-30, -20}, {180, 60}, [&cash] { cash.PayBill(); },
      colors::kAccent, 28);
  panel.SetActive(false);
  return cash;
}

}  // namespace

// Does nothing at all without a "Counter" object and a "HUD" object that carries a ShopHud. Other
// fixtures may be absent: they are made here, replaced by a fallback or left unset.
void BuildCheckout(engine::Scene& scene) {
  SceneObject* counter = scene.Find("Counter");
  SceneObject* hudObject = scene.Find("HUD");
  game::ShopHud* hud = hudObject ? hudObject->GetComponent<game::ShopHud>() : nullptr;
  if (!counter || !hud) return;
  SceneObject& top = Child(scene, *counter, "Counter Top");
  // A manager that is already in the scene is taken over, such as the one BuildCounterQueue puts
  // on the counter. A second one would split the queue and the sale between two objects.
  game::CounterManager* found = scene.FindObjectOfType<game::CounterManager>(true);
  game::CounterManager& manager = found ? *found : top.AddComponent<game::CounterManager>();
  // The player acts on the counter's top; it passes that on to the manager.
  if (&manager.object() != &top) top.AddComponent<game::CounterTop>().counterManager = manager;

  manager.boxCollider = top.GetComponent<engine::BoxShape>();
  manager.playerInteraction = hud->playerInteraction;
  manager.counterPlayer = BuildCounterView(scene, *counter);
  manager.sitPosition = Child(scene, *counter, "Counter Seat").transform();
  manager.bagPosition = Child(scene, *counter, "Bag Point").transform();
  SceneObject& bag = Child(scene, *counter, "Bag");
  bag.SetActive(false);
  manager.bagModel = bag;
  // Filled only when empty. BuildCounterQueue may have entered the same spots already, and adding
  // them again would put two places in line on one spot.
  if (manager.queuePositions.empty())
    if (engine::Transform* queue = counter->transform().Find("Queue"))
      for (engine::Transform* spot : queue->children()) manager.queuePositions.emplace_back(spot);
  if (!manager.leavePosition)
    if (SceneObject* exit = scene.Find("Exit Point")) manager.leavePosition = exit->transform();
  // Also a fallback: places set earlier by BuildCounterQueue stay as they are. Otherwise two are
  // made, at z = -0.4 and -0.04.
  if (manager.itemPlacementPositions.empty())
    for (int i = 0; i < 2; ++i) {
      SceneObject& place = p::Node(scene, "Item Place " + std::to_string(i + 1),
                                   {-0.22f, kTop + 0.08f, -0.4f + 0.36f * i}, counter);
      manager.itemPlacementPositions.emplace_back(place.transform());
    }
  manager.pickitemArrow = BuildArrow(scene, *counter);
  // Despite the field's name this is the drawer in the world; the change panel on the HUD goes
  // into manager.cashSystem further down.
  manager.cashSystemCanvas = BuildCashDrawer(scene, *counter);

  auto& spawner = counter->AddComponent<game::CashSpawner>();
  spawner.dollarPrefab = &DollarTemplate();
  spawner.silverCoinPrefab = &SilverCoinTemplate();
  spawner.brownCoinPrefab = &BrownCoinTemplate();
  // Cash travels from beside the register to the customers' side of the top. The target is 0.005
  // above the surface, enough for pieces 0.003 thick to lie on it without cutting in.
  spawner.startPosition = p::Node(scene, "Cash Start", {0.15f, kTop + 0.1f, 0.45f}, counter).transform();
  spawner.targetPosition = p::Node(scene, "Cash Target", {-0.25f, kTop + 0.005f, 0.42f}, counter).transform();
  // Spread over the customer's edge of the counter, flat on its top.
  spawner.randomOffset = {0.07f, 0.0f, 0.12f};
  manager.cashSpawner = spawner;

  // The till's screen: the card total while the keypad is up, thanks otherwise.
  SceneObject& screens = Canvas(scene, "Counter Screens", -1);
  // Without a till the labels hang on the counter itself, so the anchor has a target either way.
  engine::Transform* tillScreen = counter->transform().Find("Till/Till Screen");
  engine::Transform& screenAt = tillScreen ? *tillScreen : counter->transform();
  manager.calculatorTotalText =
      ScreenLabel(screens, "Computer Screen", "Total: 0", screenAt, {0.05f, 0.35f, 0.25f, 1});
  // The text's parent is the coloured panel. Hiding the text alone would leave an empty box over
  // the till.
  manager.computerScreen = manager.calculatorTotalText->object().transform().parent()->object();
  manager.computerScreen->SetActive(false);
  manager.thankYouScreen =
      ScreenLabel(screens, "Thank You Screen", "Thank you!", screenAt, {0.05f, 0.35f, 0.25f, 0.9f})
          .object()
          .transform()
          .parent()
          ->object();

  game::Calculator& keypad = BuildKeypad(*hudObject);
  game::CashSystem& cash = BuildRegister(*hudObject);
  // Under the pause menu and the loading screen, over the gameplay controls.
  if (engine::Transform* gameplay = hudObject->transform().Find("Gameplay")) {
    // Both take the place right after Gameplay, and the second pushes the first one up. With
    // Gameplay at 2, the register goes to 3, then the keypad takes 3 and the register moves to 4.
    cash.transform().SetSiblingIndex(gameplay->GetSiblingIndex() + 1);
    keypad.transform().SetSiblingIndex(gameplay->GetSiblingIndex() + 1);
  }
  cash.counterManager = manager;
  keypad.counterManager = manager;
  manager.calculator = keypad;
  manager.cashSystem = cash;
  // The HUD is given the objects, while the manager above is given the components on them.
  hud->calculator = keypad.object();
  hud->cashSystem = cash.object();
  hud->counterManager = manager.object();

  // Replaces the templates in the spawner's list, so only those listed by now are wrapped:
  // BuildCustomers has to run before this. Companion templates are left alone, as they carry no
  // CustomerPayment.
  if (auto* spawner = scene.FindObjectOfType<game::CustomerSpawner>(true))
    for (auto& customer : spawner->customerPrefabs) customer = WithTakeablePayments(customer);
}

}  // namespace scenes::shop
