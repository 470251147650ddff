/*
 * Assembles two scenes in code: a splash that is little more than a loading screen with a fading
 * title, and a menu whose buttons and popups drive manager components on one canvas. Both builders
 * place the run managers first, then a camera and a light, then the canvas. Click handlers capture
 * references to components and panels, so those must exist before the buttons that use them. In
 * the menu the popups reach the manager at the end, once they are built, which works because the
 * handlers run later, on clicks.
 */
#include "scenes/menu/MenuScenes.h"

#include "engine/camera/Camera.h"
#include "engine/render/Light.h"
#include "engine/tween/Tween.h"
#include "game/shell/MenuManager.h"
#include "game/shell/ModeSelectionManager.h"
#include "game/shell/Rotate.h"
#include "game/shell/TopBar.h"
#include "scenes/kit/Managers.h"
#include "scenes/kit/Props.h"
#include "scenes/kit/UiKit.h"
#include "scenes/menu/LoadingScreen.h"
#include "scenes/menu/SettingsScreen.h"

namespace scenes {

using namespace scenes::ui;
using engine::SceneObject;
namespace p = scenes::props;

namespace {

// Angles are in degrees. Both scenes stand the camera at z = 4, looking towards negative z, so the
// menu's backdrop at z = -3 lies seven units ahead of it.
void PlaceCameraAndLight(engine::Scene& scene, glm::vec3 cameraAt, glm::vec3 cameraEuler) {
  SceneObject& camera = p::Node(scene, "Main Camera", cameraAt, nullptr, cameraEuler);
  camera.tag = "MainCamera";
  auto& cam = camera.AddComponent<engine::Camera>();
  cam.clearColor = {0.16f, 0.18f, 0.26f, 1};
  p::Node(scene, "Sun", {0, 10, 0}, nullptr, {-50, 30, 0}).AddComponent<engine::Light>();
}

// A few packs turning on a pedestal behind the menu.
void PlaceBackdrop(engine::Scene& scene) {
  // The floor is 0.1 thick and centred at -0.05, which puts its upper face at y = 0; the pedestal,
  // 0.8 tall and centred at 0.4, then stands exactly on it.
  p::Block(scene, "Floor", {0, -0.05f, 0}, {30, 0.1f, 30}, p::Hex(0x2b3044), p::Collide::None);
  p::Cylinder(scene, "Pedestal", {2.6f, 0.4f, -3}, 1.1f, 0.8f, p::Hex(0x3b4260));
  SceneObject& spinner = p::Node(scene, "Spinner", {2.6f, 1.3f, -3});
  // The rotation sits on an empty parent node, so one component turns the four packs as a group
  // around the pedestal's axis.
  spinner.AddComponent<game::Rotate>();
  const uint32_t grades[] = {0x9aa3b5, 0x3f7de0, 0x9b4fd6, 0xe8b52f};
  for (int i = 0; i < 4; ++i) {
    SceneObject& pack = p::Rounded(scene, "Pack", {0, 0, 0}, {0.5f, 0.75f, 0.08f}, p::Hex(grades[i]), 0.03f,
                                   p::Collide::None, &spinner);
    // Packs stand a quarter turn apart on a circle of radius 0.55, each 0.1 higher than the last.
    // For i = 1 the position is (0.55, 0.1, 0) with a yaw of 90 degrees, so the pack faces
    // outwards from the axis.
    const float a = glm::radians(90.0f * i);
    pack.transform().SetLocalPosition({std::sin(a) * 0.55f, 0.1f * i, std::cos(a) * 0.55f});
    pack.transform().SetLocalEulerAngles({0, 90.0f * i, 8});
  }
}

}  // namespace

void BuildSplash(engine::Scene& scene) {
  PlaceRunManagers(scene);
  PlaceCameraAndLight(scene, {0, 1.6f, 4}, {-8, 0, 0});
  SceneObject& canvas = Canvas(scene, "Splash Canvas");
  game::LoadingManager& loading = PlaceLoadingScreen(canvas, true, kMenuScene);
  // The splash is its own loading screen: shown from the first frame.
  loading.loadingScreen->SetActive(true);
  // The title is looked up by name and used without a check, so the loading screen must keep a
  // child called "Title" with a Text on it.
  engine::ui::Text* title = loading.loadingScreen->transform().Find("Title")->object().GetComponent<engine::ui::Text>();
  title->color.a = 0;
  // Fades the title in over 1.2 seconds. The alpha has to be zeroed beforehand, otherwise the
  // title would show at full strength before the fade.
  engine::Tweens::To(
      *title, [title] { return title->color.a; }, [title](float a) { title->color.a = a; }, 1.0f, 1.2f);
}

void BuildMenu(engine::Scene& scene) {
  PlaceRunManagers(scene);
  PlaceCameraAndLight(scene, {0, 1.6f, 4}, {-8, 0, 0});
  PlaceBackdrop(scene);

  SceneObject& canvas = Canvas(scene, "Menu Canvas");
  // Both managers live on the canvas rather than on a popup, so hiding a popup does not switch off
  // the component its buttons call.
  auto& menu = canvas.AddComponent<game::MenuManager>();
  auto& modes = canvas.AddComponent<game::ModeSelectionManager>();

  // Top bar: the cash.
  SceneObject& top = Panel(canvas, "TopBar", Alignment::TopRight, {-24, 20}, {260, 64}, colors::kPanel, 32);
  Panel(top, "Coin", Alignment::Left, {14, 0}, {40, 40}, colors::kAccent, 20);
  auto& cash = Label(top, "Cash", "0", Alignment::Right, {-20, 0}, {180, 48}, 30, colors::kText, Alignment::Right);
  canvas.AddComponent<game::TopBar>().playerCashText = cash;

  Label(canvas, "Title", "Packs & Pictures", Alignment::Left, {80, -150}, {640, 100}, 72, colors::kAccent,
        Alignment::Left)
      .bold = true;
  Label(canvas, "Subtitle", "Run a card shop. Shoot a movie.", Alignment::Left, {84, -80}, {640, 40}, 28,
        {0.85f, 0.87f, 0.93f, 1}, Alignment::Left);

  Button(canvas, "Play", "Play", Alignment::Left, {80, 20}, {320, 84}, [&menu] { menu.ShowModeSelection(); },
         colors::kAccent, 38);
  Button(canvas, "FreeCoins", "Free coins +50", Alignment::Left, {80, 124}, {320, 64},
         [&menu] { menu.WatchAdFreeCoins(); }, colors::kGreen);
  // Vertical offsets grow downwards in these layouts. This button spans x 80 to 234 and Exit spans
  // 246 to 400, so the pair lines up with the 320 wide buttons above.
  Button(canvas, "RateUs", "Rate us", Alignment::Left, {80, 204}, {154, 56}, [&menu] { menu.ShowRateUsPanel(); },
         colors::kBlue, 24);
  Button(canvas, "Exit", "Exit", Alignment::Left, {246, 204}, {154, 56}, [&menu] { menu.ShowExitPanel(); },
         colors::kGrey, 24);
  // Built ahead of its button because the handler captures the panel. It is shown directly,
  // without going through the menu manager, and its own Close button hides it.
  SceneObject& settings = PlaceSettingsPanel(canvas);
  Button(canvas, "Settings", "Settings", Alignment::Left, {80, 272}, {320, 56},
         [&settings] { settings.SetActive(true); }, colors::kGrey, 24);

  // Mode selection.
  SceneObject& modePanel = FullPanel(canvas, "ModeSelection", colors::kShade);
  SceneObject& modeCard = Panel(modePanel, "Window", Alignment::Center, {0, 0}, {820, 440});
  Label(modeCard, "Heading", "Choose a mode", Alignment::Top, {0, 24}, {700, 56}, 40).bold = true;
  // The two mode buttons are 340 wide and centred at -190 and 190, which leaves a gap of 40
  // between them.
  Button(modeCard, "CardShop", "Card Shop", Alignment::Center, {-190, 20}, {340, 200},
         [&modes] { modes.LoadTradingCardMode(); }, colors::kAccent, 36);
  Button(modeCard, "MovieStudio", "Movie Studio", Alignment::Center, {190, 20}, {340, 200},
         [&modes] { modes.LoadMovieProductionMode(); }, colors::kBlue, 36);
  auto& notice = Label(modeCard, "Notice", "", Alignment::Bottom, {0, -70}, {700, 40}, 26, colors::kAccent);
  notice.object().SetActive(false);
  modes.noticeText = notice;
  // Back, Stay and Later share HideAll instead of hiding their own popup, so they depend on the
  // panels being handed to the manager below.
  Button(modeCard, "Close", "Back", Alignment::Bottom, {0, -16}, {200, 50}, [&menu] { menu.HideAll(); },
         colors::kGrey, 24);

  // Exit.
  SceneObject& exitPanel = FullPanel(canvas, "ExitPanel", colors::kShade);
  SceneObject& exitCard = Panel(exitPanel, "Window", Alignment::Center, {0, 0}, {560, 260});
  Label(exitCard, "Question", "Leave the game?", Alignment::Top, {0, 40}, {500, 60}, 36);
  Button(exitCard, "Yes", "Leave", Alignment::Bottom, {-120, -30}, {200, 64}, [&menu] { menu.ExitGame(); },
         colors::kRed);
  Button(exitCard, "No", "Stay", Alignment::Bottom, {120, -30}, {200, 64}, [&menu] { menu.HideAll(); },
         colors::kGreen);

  // Rate us.
  SceneObject& ratePanel = FullPanel(canvas, "RateUsPanel", colors::kShade);
  SceneObject& rateCard = Panel(ratePanel, "Window", Alignment::Center, {0, 0}, {600, 280});
  Label(rateCard, "Question", "Enjoying Packs & Pictures?", Alignment::Top, {0, 40}, {560, 60}, 34);
  Button(rateCard, "Rate", "Rate it", Alignment::Bottom, {-130, -30}, {220, 64}, [&menu] { menu.RateUs(); },
         colors::kAccent);
  Button(rateCard, "Later", "Later", Alignment::Bottom, {130, -30}, {220, 64}, [&menu] { menu.HideAll(); },
         colors::kGrey);

  menu.modeSelectionPanel = modePanel;
  menu.exitPanel = exitPanel;
  menu.rateUsPanel = ratePanel;
  // Created after the popups, so it follows them in the canvas's child order. The defaults make it
  // an ordinary loading screen, not a splash.
  modes.loadingManager = PlaceLoadingScreen(canvas);
}

}  // namespace scenes
