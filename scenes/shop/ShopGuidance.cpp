#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/shell/PointerLock.h"
#include "game/shop/guidance/ArrowMover.h"
#include "game/shop/guidance/CutsceneController.h"
#include "game/shop/guidance/CutsceneGlide.h"
#include "game/shop/guidance/EndCut.h"
#include "game/shop/guidance/LookAndMoveTutorial.h"
#include "game/shop/guidance/StoreObjectiveManager.h"
#include "game/shop/guidance/StoreTutorialManager.h"
#include "game/shop/guidance/TutorialCardPlace.h"
#include "scenes/kit/Props.h"
#include "scenes/kit/UiKit.h"
#include "scenes/shop/ShopParts.h"
#include "scenes/shop/ShopScene.h"

namespace scenes::shop {

namespace p = scenes::props;
using namespace scenes::ui;
using engine::SceneObject;

namespace {

// The opening is considered once per run, at the first build of the shop.
engine::RunValue<bool> openingConsidered{false};

// Both wordings go into the tutorial step, so the choice between them is not made here.
struct StepText {
  const char* desktop;
  const char* touch;
};

constexpr int kStockShelfStep = 3, kOpenShopStep = 10, kServeStep = 12;

// One action each, in the tutorial's order; the touch texts name the on-screen buttons.
constexpr StepText kStepTexts[game::StoreTutorialManager::kStepCount] = {
    {"Look around: move the mouse.", "Look around: drag on the right of the screen."},
    {"Walk about with W, A, S and D.", "Walk about with the joystick."},
    {"Pick up a delivery box: look at it and press F.", "Pick up a delivery box: look at it and tap Pick."},
    {"Stock a shelf: look at it and press E until the box is empty.",
     "Stock a shelf: look at it and tap Place until the box is empty."},
    {"Throw the empty box away: press Q.", "Throw the empty box away: tap Throw box."},
    {"Set the shelf's price: look at its price tag and press F.",
     "Set the shelf's price: look at its price tag and tap Set Price."},
    {"Take a pack off the shelf: press R.", "Take a pack off the shelf: tap Take pack."},
    {"Open the pack: press Z.", "Open the pack: tap Open pack."},
    {"Put a card on a display table: look at a slot and press P.",
     "Put a card on a display table: look at a slot and tap Place card."},
    {"Price the card: look at its price tag and press F.",
     "Price the card: look at its price tag and tap Set Price."},
    {"Open the shop: look at the door sign and press F.",
     "Open the shop: look at the door sign and tap Door."},
    {"Sit down at the counter: look at it and press F.",
     "Sit down at the counter: look at it and tap Counter."},
    {"Serve two customers at the counter.", "Serve two customers at the counter."},
    {"Order new stock on the laptop and wait for it.", "Order new stock on the laptop and wait for it."},
};

// A bright arrow whose forward (its tip) points at `target` from `from`; it floats along that line.
SceneObject& Arrow(engine::Scene& scene, const std::string& name, glm::vec3 from, glm::vec3 target) {
  SceneObject& arrow = p::Node(scene, name, from);
  arrow.transform().LookAt(target);
  const glm::vec4 color = p::Hex(0xff7a1a);
  p::Block(scene, "Shaft", {0, 0, 0.2f}, {0.1f, 0.1f, 0.45f}, color, p::Collide::None, &arrow);
  SceneObject& head = p::Node(scene, "Head", {0, 0, -0.1f}, &arrow, {0, 45, 0});
  p::Block(scene, "Tip", {0, 0, 0}, {0.28f, 0.12f, 0.28f}, color, p::Collide::None, &head);
  auto& mover = arrow.AddComponent<game::ArrowMover>();
  mover.moveDistance = 0.15f;
  mover.moveDuration = 0.6f;
  // Arrived, the player sees the place itself, not an arrow in front of it.
  mover.hideWithin = 2.5f;
  arrow.SetActive(false);
  return arrow;
}

// Finds inactive objects too, and reads the position only once, so an arrow does not follow
// something that moves later. A missing object costs a warning and a misplaced arrow, not the rest
// of the build.
glm::vec3 PositionOf(engine::Scene& scene, const char* path, glm::vec3 fallback) {
  if (SceneObject* o = scene.FindIncludingInactive(path)) return o->transform().position();
  engine::Log::Warning("The shop has no {} for the tutorial's arrow.", path);
  return fallback;
}

// An arrow hanging above a place, pointing down at it.
SceneObject& ArrowAbove(engine::Scene& scene, const std::string& name, const char* path, glm::vec3 lift,
                        float height = 0.7f) {
  // lift moves the target from the object's origin to the part to point at. The counter's origin
  // is on the floor, so a lift of 1.1 puts the target just over its top at 1.0, and the arrow
  // hangs at 1.8.
  const glm::vec3 at = PositionOf(scene, path, glm::vec3(0)) + lift;
  return Arrow(scene, name, at + glm::vec3(0, height, 0), at);
}

// An arrow in front of a price tag (racks and tables face +Z), pointing at it.
SceneObject& ArrowBefore(engine::Scene& scene, const std::string& name, const char* path) {
  // From 0.45 in front and 0.18 above, the arrow points slightly down at the tag and stays clear
  // of the rack or table behind it.
  const glm::vec3 at = PositionOf(scene, path, glm::vec3(0));
  return Arrow(scene, name, at + glm::vec3(0, 0.18f, 0.45f), at);
}

// The panel hangs in the gameplay group and is hidden along with it, while the manager is an
// object of its own and is not affected.
void BuildObjectiveLine(engine::Scene& scene, SceneObject& gameplay) {
  SceneObject& panel = Panel(gameplay, "Objective", Alignment::Top, {0, 62}, {560, 46}, colors::kPanel, 23);
  auto& objectives = scene.CreateObject("Store Objectives").AddComponent<game::StoreObjectiveManager>();
  objectives.objectivePanel = panel;
  objectives.objectiveTextUI = Label(panel, "Text", "", Alignment::Center, {0, 0}, {530, 38}, 23);
}

// This panel hangs on the canvas and the tutorial card in the gameplay group, so neither hides the
// other and the Keep Playing button has to switch off both.
SceneObject& BuildCompletionPanel(SceneObject& canvas, game::StoreTutorialManager& tutorial,
                                  SceneObject& tutorialCard) {
  SceneObject& shade = FullPanel(canvas, "Tutorial Complete", colors::kShade);
  SceneObject& window = Panel(shade, "Window", Alignment::Center, {0, 0}, {600, 330}, colors::kCard, 18);
  Label(window, "Title", "Tutorial complete!", Alignment::Top, {0, 26}, {540, 56}, 40, colors::kDarkText)
      .bold = true;
  Label(window, "Text", "You know the whole trade now. Your cash starts again at 500.", Alignment::Top,
        {0, 100}, {540, 80}, 24, colors::kDarkText);
  // The button lives under the shade and can refer to it directly. The card belongs to another
  // branch of the scene, so it is held through a Ref that is tested before use.
  engine::Ref<SceneObject> card(tutorialCard);
  Button(
      window, "Keep Playing", "Keep playing", Alignment::Bottom, {-135, -30}, {240, 64},
      [&shade, card] {
        shade.SetActive(false);
        if (card) card->SetActive(false);
      },
      colors::kGreen);
  Button(
      window, "Menu", "Main menu", Alignment::Bottom, {135, -30}, {240, 64},
      [] {
        // The running tutorial may be one kept from an earlier load of the shop.
        if (game::StoreTutorialManager::Instance) game::StoreTutorialManager::Instance->LoadTheScene("Menu");
      },
      colors::kBlue);
  (void)tutorial;
  shade.SetActive(false);
  return shade;
}

void BuildTutorial(engine::Scene& scene, SceneObject& canvas, SceneObject& gameplay) {
  SceneObject& tutorialObject = scene.CreateObject("Store Tutorial");
  auto& tutorial = tutorialObject.AddComponent<game::StoreTutorialManager>();

  SceneObject& card = Panel(gameplay, "Tutorial", Alignment::Top, {0, 118}, {640, 84}, colors::kCard, 16);
  tutorial.progressTextUI = Label(card, "Caption", "TUTORIAL", Alignment::TopLeft, {18, 8}, {300, 22}, 16,
                                  colors::kAccent, Alignment::Left);
  tutorial.progressTextUI->bold = true;
  tutorial.objectiveTextUI = Label(card, "Text", "", Alignment::TopLeft, {18, 32}, {604, 44}, 24,
                                   colors::kDarkText, Alignment::Left);
  // Looking up at the door sign, along the upper shelves or at the faces of
  // customers at the counter, the card at the top would hide them: it goes low
  // on the left, clear of the held box and the column of buttons.
  auto& place = card.AddComponent<game::TutorialCardPlace>();
  place.top = {Alignment::Top, {0, 118}, {640, 84}, {18, 32}, {604, 44}};
  place.low = {Alignment::BottomLeft, {24, -16}, {460, 100}, {18, 30}, {424, 62}};
  place.lowSteps = {kStockShelfStep, kOpenShopStep, kServeStep};
  place.text = tutorial.objectiveTextUI->GetComponent<engine::ui::Widget>();
  tutorial.objectivePanel = card;
  card.SetActive(false);
  tutorial.onCompletePanel = BuildCompletionPanel(canvas, tutorial, card);

  // Arrows over the real places; look, walk, throw and open happen anywhere.
  SceneObject& delivery = ArrowAbove(scene, "Arrow Delivery", "Delivery Point", {0, 0.6f, 0});
  SceneObject& shelf = ArrowAbove(scene, "Arrow Shelf", "Rack 1/Shelf 2", {0, 0.25f, 0.45f}, 0.5f);
  SceneObject& shelfTag = ArrowBefore(scene, "Arrow Shelf Price", "Rack 1/Shelf 2/Price Tag");
  SceneObject& slot = ArrowAbove(scene, "Arrow Table Slot", "Display Table 1/Slot 1", {0, 0.1f, 0}, 0.6f);
  SceneObject& slotTag = ArrowBefore(scene, "Arrow Card Price", "Display Table 1/Slot 1/Price Tag");
  // The sign is read from inside the shop, facing the door: the arrow points
  // up at its lower edge from below, never in front of it.
  const glm::vec3 signEdge = PositionOf(scene, "Door/Sign Plate", glm::vec3(0)) + glm::vec3(0, -0.2f, -0.05f);
  SceneObject& door = Arrow(scene, "Arrow Door", signEdge + glm::vec3(0, -0.45f, -0.2f), signEdge);
  // Low over the player's edge of the counter, under the line from the player
  // to the faces of the customers waiting beyond it.
  const glm::vec3 counterEdge = PositionOf(scene, "Counter", glm::vec3(0)) + glm::vec3(0.35f, 1.02f, 0);
  SceneObject& counter = Arrow(scene, "Arrow Counter", counterEdge + glm::vec3(0.5f, 0.15f, 0), counterEdge);
  SceneObject& laptop = ArrowAbove(scene, "Arrow Laptop", "Desk/Laptop", {0, 0.2f, 0}, 0.6f);
  // Serving needs none: the player is seated, and the counter's own arrow
  // points at the items to bag.
  SceneObject* arrows[game::StoreTutorialManager::kStepCount] = {
      nullptr, &delivery, &delivery, &shelf, nullptr,  &shelfTag, &shelf,
      nullptr, &slot,     &slotTag,  &door,  &counter, nullptr,   &laptop};
  for (int i = 0; i < game::StoreTutorialManager::kStepCount; ++i) {
    game::TutorialStep step;
    step.objectiveText = kStepTexts[i].desktop;
    step.touchObjectiveText = kStepTexts[i].touch;
    if (arrows[i]) step.arrowPrefab = *arrows[i];
    tutorial.tutorialSteps.push_back(step);
  }
  // The first step's arrow is the scene's to show; looking around has none.
  if (arrows[0]) arrows[0]->SetActive(true);

  // With a mouse, the pointer is let go while the completion panel is up.
  tutorial.onCompletePanel->AddComponent<game::ModalPanel>();
}

// Gives the rotation that looks from one point to the other, with -Z as forward. The points must
// differ, or normalize divides by zero, and the line between them must not be vertical, or it runs
// along the up axis and leaves the roll undefined.
glm::quat Facing(glm::vec3 from, glm::vec3 to) {
  return glm::quatLookAt(glm::normalize(to - from), glm::vec3(0, 1, 0));
}

// The camera, the waypoints, the skip button and the end marker are all created under the cutscene
// canvas, so switching that one object on or off takes them along.
void BuildOpening(engine::Scene& scene, SceneObject& gameplay, SceneObject& lookAndMove) {
  SceneObject& cutscene = Canvas(scene, "Opening Cutscene", 5);
  // With a mouse, the pointer stays free for the skip button.
  cutscene.AddComponent<game::ModalPanel>();
  auto& glide = cutscene.AddComponent<game::CutsceneGlide>();
  SceneObject& rig = scene.CreateObject("Cutscene Camera", &cutscene.transform());
  auto& camera = rig.AddComponent<engine::Camera>();
  camera.fieldOfView = 58;
  camera.nearClip = 0.05f;
  camera.clearColor = {0.62f, 0.80f, 0.94f, 1};
  glide.cameraRig = rig.transform();
  glide.secondsPerLeg = 2.2f;

  // Outside the door, past the racks, the delivery corner and the counter,
  // and down into the player's own eyes.
  struct Pose {
    glm::vec3 at, lookAt;
  };
  SceneObject* player = scene.Find("Player");
  // The last waypoint is meant to end in the player's own view, so it is worked out from where the
  // player stands, with 1.62 added for the eyes. The fixed point serves only when the scene has no
  // player.
  const glm::vec3 eye =
      player ? player->transform().position() + glm::vec3(0, 1.62f, 0) : glm::vec3(0, 1.67f, 5.4f);
  const Pose poses[] = {
      {{0, 2.4f, 10.5f}, {0, 1.2f, 0}},
      {{-1.0f, 2.3f, 4.5f}, {-4.5f, 1.0f, -6.6f}},
      {{-3.5f, 1.9f, -2.6f}, {-4.5f, 0.9f, -6.6f}},
      {{3.2f, 2.1f, -2.4f}, {5.6f, 0.4f, -5.7f}},
      {{3.4f, 2.2f, 3.8f}, {6.6f, 1.0f, 3.0f}},
      {eye, eye + glm::vec3(0, 0, -1)},
  };
  for (const Pose& pose : poses) {
    SceneObject& point = scene.CreateObject("Waypoint", &cutscene.transform());
    point.transform().SetPosition(pose.at);
    point.transform().SetRotation(Facing(pose.at, pose.lookAt));
    glide.waypoints.emplace_back(point.transform());
  }

  Label(cutscene, "Welcome", "Welcome to your card shop!", Alignment::Bottom, {0, -60}, {800, 60}, 40).bold =
      true;
  // Held as a Ref and tested, so that a press after the glide has gone does nothing.
  engine::Ref<game::CutsceneGlide> skipper(glide);
  Button(
      cutscene, "Skip", "Skip  [Space]", Alignment::BottomRight, {-40, -40}, {200, 64},
      [skipper] {
        if (skipper) skipper->Skip();
      },
      colors::kGrey, 24);

  // Kept outside the cutscene object, which is switched off at the end of this function; as its
  // child the controller would be inactive as well.
  auto& controller = scene.CreateObject("Cutscene Controller").AddComponent<game::CutsceneController>();
  SceneObject& end = scene.CreateObject("End Cut", &cutscene.transform());
  end.AddComponent<game::EndCut>().cutsceneController = controller;
  end.SetActive(false);
  glide.endCut = end;
  controller.gameplayCanvas = gameplay;
  if (player) controller.gameplayProps.emplace_back(*player);
  controller.gameplayProps.emplace_back(lookAndMove);
  controller.cutscene = cutscene;
  controller.sceneName = kShopScene;
  controller.thisScene = kShopScene;
  controller.skipTutorial = false;
  cutscene.SetActive(false);
}

}  // namespace

void BuildGuidance(engine::Scene& scene) {
  // Both are found even when inactive, so what counts is that the HUD has been built, not that it
  // is showing.
  SceneObject* canvas = scene.FindIncludingInactive("HUD");
  SceneObject* gameplay = scene.FindIncludingInactive("HUD/Gameplay");
  if (!canvas || !gameplay) {
    engine::Log::Error("The shop's guidance needs the HUD and its gameplay group.");
    // Leaving here does not touch openingConsidered, so a later build that does have its HUD can
    // still show the opening.
    return;
  }
  BuildObjectiveLine(scene, *gameplay);
  SceneObject& lookAndMove = scene.CreateObject("Look And Move Tutorial");
  lookAndMove.AddComponent<game::LookAndMoveTutorial>();
  BuildTutorial(scene, *canvas, *gameplay);

  // The opening glide greets a first-time player who comes in from the menu;
  // a run started straight in the shop (--scene, tests) goes to work at once.
  if (openingConsidered) return;
  // Set before the conditions are tested, so the first build to get this far decides for the whole
  // run. If the run starts in the shop, the frame count is still 0, the opening is skipped, and a
  // later visit from the menu does not bring it back.
  openingConsidered = true;
  const bool enteredDuringPlay = engine::Runtime::Current().frameCount > 0;
  if (game::PlayerPrefManager::GetIsShopTutorialPlayed() == 0 && enteredDuringPlay)
    BuildOpening(scene, *gameplay, lookAndMove);
}

}  // namespace scenes::shop
