/*
 * Builds the shop's HUD canvas and hands its panels, texts and buttons to ShopHud, which drives
 * them during play. Action buttons don't call the game directly: a tap presses a virtual key, so
 * touch and keyboard share one path. Play-time elements live under "Gameplay", while the price
 * panel, pause menu and loading screen hang on the canvas itself. The guidance code finds "HUD"
 * and "HUD/Gameplay" by name and gives up with an error if either is missing, so BuildHud has to
 * run before it.
 */
#include "game/shop/hud/ShopHud.h"

#include <functional>

#include "engine/input/TouchControls.h"
#include "game/shell/PointerLock.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/floor/ItemInfoManager.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "scenes/kit/PauseFrame.h"
#include "scenes/kit/UiKit.h"
#include "scenes/menu/LoadingScreen.h"
#include "scenes/menu/SettingsScreen.h"
#include "scenes/shop/ShopParts.h"

namespace scenes::shop {

using namespace scenes::ui;
namespace kit = scenes::kit;
using engine::Key;
using engine::SceneObject;

namespace {

// Captures the key by value and fetches the touch controls at the moment of the tap, so the
// callback holds no reference that could go stale.
std::function<void()> PressKey(Key key) {
  return [key] { engine::TouchControls::Current().PressVirtualKey(key); };
}

// Covers the keys passed to Action below. A key without a case falls to the default and its button
// shows a blank hint, so a new action key needs a line here.
const char* KeyHint(Key key) {
  switch (key) {
    case Key::Escape:
      return "[Esc]";
    case Key::LeftShift:
      return "[Shift]";
    case Key::Space:
      return "[Space]";
    case Key::E:
      return "[E]";
    case Key::F:
      return "[F]";
    case Key::P:
      return "[P]";
    case Key::Q:
      return "[Q]";
    case Key::R:
      return "[R]";
    case Key::Z:
      return "[Z]";
    default:
      return "";
  }
}

// An action button in the right-hand column; hidden until the player's view
// offers it. Its key hint is a label of its own, so the game changing the
// button's text ("Pick", "Place") never takes the hint away.
SceneObject& Action(SceneObject& parent, const char* name, const char* label, int row, Key key,
                    glm::vec4 color) {
  // Rows stack upwards from the bottom right corner: row 0 sits at -190, row 1 at -274 and row 6
  // at -694. With buttons 70 high, a step of 84 leaves a gap of 14.
  auto& button = Button(parent, name, label, Alignment::BottomRight, {-40, -190 - 84.0f * row}, {260, 70},
                        PressKey(key), color, 24);
  engine::ui::Text& text = ButtonLabel(button);
  // The label is narrowed to make room for the hint: it runs from 14 to 172, and the hint, 76 wide
  // and 12 from the right edge of 260, starts at 172. Widening either makes them overlap.
  text.GetComponent<engine::ui::Widget>()->Place(Alignment::Left, {14, 0}, {158, 60});
  auto& hint = Label(button.object(), "Key", KeyHint(key), Alignment::Right, {-12, 0}, {76, 60}, 20,
                     text.color, Alignment::Right);
  // The hint lies over the button, so it must not catch the tap meant for it.
  hint.raycastTarget = false;
  button.object().SetActive(false);
  return button.object();
}

void BuildPricePanel(SceneObject& canvas, game::ShopHud& hud) {
  // Both close handlers below capture shade by reference. That refers to the scene object, not to
  // this local name, and the button and modal panel holding them live on or under that same
  // object.
  SceneObject& shade = FullPanel(canvas, "PricePanel", colors::kShade);
  SceneObject& window = Panel(shade, "Window", Alignment::Center, {0, 0}, {560, 420}, colors::kCard, 18);
  auto& title =
      Label(window, "Title", "Set Price", Alignment::Top, {0, 20}, {500, 50}, 36, colors::kDarkText);
  title.bold = true;
  // The manager sits on the shade itself, the object that both ways of closing switch off.
  auto& manager = shade.AddComponent<game::ItemInfoManager>();
  // The zero amounts here and below are starting texts; the manager keeps the labels so that it
  // can rewrite them.
  manager.marketPriceText = Label(window, "Market", "Market Price: $0.00", Alignment::TopLeft, {40, 90},
                                  {480, 36}, 26, colors::kDarkText, Alignment::Left);
  manager.costPriceText = Label(window, "Cost", "Cost Price: $0.00", Alignment::TopLeft, {40, 130}, {480, 36},
                                26, colors::kDarkText, Alignment::Left);
  manager.sellPriceText = Label(window, "SellPrice", "Sell Price: $0.00", Alignment::TopLeft, {40, 190},
                                {480, 40}, 30, colors::kDarkText, Alignment::Left);
  manager.sellPriceSlider = Slider(window, "Sell", Alignment::TopLeft, {40, 245}, {480, 22});
  manager.profitText = Label(window, "Profit", "Profit: $0.00", Alignment::TopLeft, {40, 285}, {480, 36}, 28,
                             colors::kGreen, Alignment::Left);
  // Closing hides the panel, which applies the price.
  Button(
      window, "Done", "Done", Alignment::Bottom, {0, -24}, {220, 62}, [&shade] { shade.SetActive(false); },
      colors::kAccent);
  // Escape closes it as Done does, which applies the price.
  shade.AddComponent<game::ModalPanel>().onEscape = [&shade] { shade.SetActive(false); };
  // Hidden last, once the manager has all its texts and its slider.
  shade.SetActive(false);
  hud.itemInfoManager = manager;
}

}  // namespace

// Links both ways: the HUD receives the player's interaction component, and that component
// receives the crosshair. Panels that start hidden are still assigned, so the HUD can show them
// later.
game::ShopHud& BuildHud(engine::Scene& scene, game::PlayerInteraction& player) {
  SceneObject& canvas = Canvas(scene, "HUD", 1);
  auto& hud = canvas.AddComponent<game::ShopHud>();
  hud.playerInteraction = player;

  // The opening cutscene is given this group as its gameplay canvas, so anything meant to come and
  // go with play belongs under it.
  SceneObject& gameplay = Group(canvas, "Gameplay");
  hud.gameplayUICanvas = gameplay;

  SceneObject& cash = Panel(gameplay, "Cash", Alignment::TopLeft, {24, 20}, {230, 60}, colors::kPanel, 30);
  Panel(cash, "Coin", Alignment::Left, {12, 0}, {38, 38}, colors::kAccent, 19);
  hud.playerCashPanel = cash;
  hud.playerCashText =
      Label(cash, "Amount", "0", Alignment::Right, {-18, 0}, {160, 44}, 30, colors::kText, Alignment::Right);
  // Cash ends at 20 + 60 = 80, so this starts at 90 and ends at 140. The stretch from there to the
  // shop state at 214 stays free for the cards entry.
  SceneObject& served =
      Panel(gameplay, "Served", Alignment::TopLeft, {24, 90}, {230, 50}, colors::kPanel, 25);
  Label(served, "Caption", "Served", Alignment::Left, {16, 0}, {110, 36}, 22, {0.8f, 0.82f, 0.88f, 1},
        Alignment::Left);
  hud.customerCounter = served;
  hud.customerServedText =
      Label(served, "Count", "0", Alignment::Right, {-18, 0}, {80, 40}, 28, colors::kText, Alignment::Right);

  // Below the column of cash, served and my cards.
  SceneObject& state =
      Panel(gameplay, "Shop State", Alignment::TopLeft, {24, 214}, {230, 44}, colors::kPanel, 22);
  // A display only: without this the panel would catch taps and drags that start on it.
  state.GetComponent<engine::ui::Image>()->raycastTarget = false;
  hud.shopStatePanel = state;
  hud.shopStateText = Label(state, "Text", "Shop closed", Alignment::Center, {0, 0}, {210, 36}, 22);
  hud.shopStateText->bold = true;
  // The HUD gets both colours because the state text changes between them as the shop opens and
  // closes.
  hud.openColor = colors::kGreen;
  hud.closedColor = colors::kRed;

  // Beside the box in the hand, low in the middle of the view.
  SceneObject& held = Panel(gameplay, "Held", Alignment::Bottom, {230, -40}, {150, 44}, colors::kPanel, 22);
  held.GetComponent<engine::ui::Image>()->raycastTarget = false;
  hud.heldCountPanel = held;
  hud.heldCountText = Label(held, "Text", "", Alignment::Center, {0, 0}, {136, 36}, 22);
  // Starts hidden with an empty text, as nothing is in the hand yet.
  held.SetActive(false);

  SceneObject& notice =
      Panel(gameplay, "Notice", Alignment::Bottom, {0, -120}, {720, 54}, colors::kPanel, 16);
  hud.noticeText = Label(notice, "Text", "", Alignment::Center, {0, 0}, {700, 44}, 24);
  notice.GetComponent<engine::ui::Image>()->raycastTarget = false;
  notice.SetActive(false);
  hud.noticePanel = notice;

  SceneObject& crosshair =
      Panel(gameplay, "Crosshair", Alignment::Center, {0, 0}, {10, 10}, {1, 1, 1, 0.9f}, 5);
  crosshair.GetComponent<engine::ui::Image>()->raycastTarget = false;
  // The crosshair goes to the player's interaction component, not to the HUD.
  player.recticle = crosshair;

  hud.PickAndPlace = Action(gameplay, "PickAndPlace", "Place", 0, Key::E, colors::kAccent);
  // Action returns the scene object, so the label is reached again through its Button component.
  // The HUD needs it because this button's text changes in play.
  hud.pickAndPlaceText = ButtonLabel(*hud.PickAndPlace->GetComponent<engine::ui::Button>());
  // Put back and Take pack share row 1 and the R key, so they cover each other and must not be
  // shown together. Open pack and Place card likewise share row 3, though with different keys.
  hud.putBackButton = Action(gameplay, "PutBack", "Put back", 1, Key::R, colors::kBlue);
  hud.pickDeckButton = Action(gameplay, "PickDeck", "Take pack", 1, Key::R, colors::kBlue);
  // Created without a label: the text depends on what the player looks at and is filled in through
  // interactButtonText.
  hud.interactButton = Action(gameplay, "Interact", "", 2, Key::F, colors::kGreen);
  hud.interactButtonText = ButtonLabel(*hud.interactButton->GetComponent<engine::ui::Button>());
  hud.openDeckButton = Action(gameplay, "OpenDeck", "Open pack", 3, Key::Z, colors::kAccent);
  hud.placeCardButton = Action(gameplay, "PlaceCard", "Place card", 3, Key::P, colors::kBlue);
  hud.throwButton = Action(gameplay, "Throw", "Throw box", 4, Key::Q, colors::kRed);
  // Seated, the column holds nothing else; low, clear of the till's screen in every window shape.
  hud.exitButton = Action(gameplay, "Exit", "Stand up", 0, Key::Escape, colors::kGrey);
  hud.runButton = Action(gameplay, "Run", "Run", 5, Key::LeftShift, colors::kGrey);
  hud.jumpButton = Action(gameplay, "Jump", "Jump", 6, Key::Space, colors::kGrey);
  // The joystick and the look area are drawn by the touch controls; these
  // groups stand for them in the HUD.
  hud.joystickButton = Group(gameplay, "Joystick");
  // Like the joystick group, this has no content; it gives the HUD an object to switch.
  hud.moveDrag = Group(gameplay, "Look Area");

  BuildPricePanel(canvas, hud);
  game::PauseMenu& pause = kit::PauseFrame(canvas);
  // One loading screen serves both the HUD and the pause menu, so it is placed once and shared.
  hud.loadingMenu = PlaceLoadingScreen(canvas);
  pause.loadingScreen = hud.loadingMenu;
  // Seated at the counter, Escape stands the player up instead.
  pause.escapeTaken = [] { return static_cast<bool>(game::CounterManager::isPlayerOnCounter); };

  // Placed on the root canvas, so it stays active while just the gameplay group is hidden.
  canvas.AddComponent<game::PointerLock>();
  return hud;
}

}  // namespace scenes::shop
