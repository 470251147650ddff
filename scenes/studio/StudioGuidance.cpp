#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widget.h"
#include "game/shell/LoadingManager.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/guidance/TutorialManager.h"
#include "game/studio/staff/StaffRoom.h"
#include "game/studio/staff/StaffRoomManager.h"
#include "scenes/kit/Props.h"
#include "scenes/kit/UiKit.h"
#include "scenes/studio/StudioParts.h"

namespace scenes::studio {

namespace p = scenes::props;
using namespace scenes::ui;
using engine::SceneObject;

namespace {

struct StepText {
  const char* desktop;
  const char* touch;
};

// One action each, in the tutorial's order; the touch texts name taps and fingers.
constexpr StepText kStepTexts[game::TutorialManager::kStepCount] = {
    {"Click Hire to take on a laborer: he walks to the building site and starts work. Drag with the "
     "mouse to look around; the wheel zooms.",
     "Tap Hire to take on a laborer: he walks to the building site and starts work. Drag a finger to "
     "look around; pinch to zoom."},
    {"Wait for the writers' office to go up, or click Skip to finish it now.",
     "Wait for the writers' office to go up, or tap Skip to finish it now."},
    {"Hire a writer: click Hire to take one on. Dragging a writer onto the writers' office only "
     "places them there.",
     "Hire a writer: tap Hire to take one on. Dragging a writer onto the writers' office with your "
     "finger only places them there."},
    {"Hire a director: click Hire to take one on. Dragging a director onto the director's office only "
     "places them there.",
     "Hire a director: tap Hire to take one on. Dragging a director onto the director's office only "
     "places them there."},
    {"Hire an actor: click Hire to take one on. Dragging an actor onto the actors' trailer only places "
     "them there.",
     "Hire an actor: tap Hire to take one on. Dragging an actor onto the actors' trailer only places "
     "them there."},
    {"Hire the production team: click Hire to take them on. Dragging them onto the production office "
     "only places them there.",
     "Hire the production team: tap Hire to take them on. Dragging them onto the production office "
     "only places them there."},
    {"Click Shoot the movie to open the recorder, pick an action for your actor, then click Record to "
     "film your movie.",
     "Tap Shoot the movie to open the recorder, pick an action for your actor, then tap Record to film "
     "your movie."},
    {"Open the list of movies and click Play to watch yours.",
     "Open the list of movies and tap Play to watch yours."},
};

constexpr int kShootStep = 6;

constexpr glm::vec4 kArrowColor{1.0f, 0.48f, 0.10f, 1.0f};

// A big arrow standing above a place on the lot, pointing down at it and bobbing.
SceneObject& WorldArrow(engine::Scene& scene, const std::string& name, glm::vec3 at, float height) {
  SceneObject& arrow = p::Node(scene, name, at + glm::vec3(0, height, 0));
  SceneObject& bob = p::Node(scene, "Bob", {0, 0, 0}, &arrow);
  p::Block(scene, "Shaft", {0, 1.6f, 0}, {0.5f, 2.0f, 0.5f}, kArrowColor, p::Collide::None, &bob);
  SceneObject& head = p::Node(scene, "Head", {0, 0.35f, 0}, &bob, {0, 0, 45});
  p::Block(scene, "Tip", {0, 0, 0}, {1.1f, 1.1f, 0.5f}, kArrowColor, p::Collide::None, &head);
  engine::Tweens::LocalMove(bob.transform(), {0, 0.8f, 0}, 0.6f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
  arrow.SetActive(false);
  return arrow;
}

// A screen arrow just above a button, pointing down at it.
SceneObject& ScreenArrow(SceneObject& button, const std::string& name) {
  auto& label = Label(button, name, "\u25BC", Alignment::Top, {0, -62}, {60, 56}, 48, kArrowColor);
  label.object().SetActive(false);
  engine::Tweens::LocalMove(label.object().transform(),
                            label.object().transform().localPosition() + glm::vec3(0, -10, 0), 0.6f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
  return label.object();
}

glm::vec3 BuildingTop(const Studio& studio, size_t index) {
  if (index < studio.buildings.size() && studio.buildings[index])
    return studio.buildings[index]->object().transform().position() + glm::vec3(0, 6.5f, 0);
  engine::Log::Warning("The studio has no building {} for the tutorial's arrow.", index);
  return glm::vec3(0, 6.5f, 0);
}

// Over the room where hired staff of a kind go, else over its building.
glm::vec3 RoomTop(const Studio& studio, game::StaffType kind, size_t building) {
  // Built earlier in this scene; its Instance is claimed only once the build is done.
  if (auto* rooms = studio.scene->FindObjectOfType<game::StaffRoomManager>(true))
    if (game::StaffRoom* room = rooms->Room(kind))
      return room->object().transform().position() + glm::vec3(0, 3.2f, 0);
  return BuildingTop(studio, building);
}

void BuildObjectiveLine(Studio& studio) {
  SceneObject& panel =
      Panel(*studio.canvas, "Objective", Alignment::TopLeft, {24, 72}, {340, 52}, colors::kPanel, 14);
  auto& objectives = studio.scene->CreateObject("Studio Objectives").AddComponent<game::ObjectiveManager>();
  objectives.objectivePanel = panel;
  objectives.objectiveTextUI =
      Label(panel, "Text", "", Alignment::Center, {0, 0}, {316, 44}, 24, colors::kText, Alignment::Center);
  studio.objectives = &objectives;
}

SceneObject& BuildEndPanel(SceneObject& canvas, game::TutorialManager& tutorial) {
  SceneObject& shade = FullPanel(canvas, "Tutorial Complete", colors::kShade);
  SceneObject& window = Panel(shade, "Window", Alignment::Center, {0, 0}, {620, 330}, colors::kCard, 18);
  Label(window, "Title", "Tutorial complete!", Alignment::Top, {0, 26}, {560, 56}, 40, colors::kDarkText)
      .bold = true;
  Label(window, "Text", "Your studio has made its first movie. Your cash starts again at 500.",
        Alignment::Top, {0, 100}, {560, 80}, 24, colors::kDarkText);
  engine::Ref<game::TutorialManager> owner(tutorial);
  Button(
      window, "Keep Playing", "Keep playing", Alignment::Bottom, {-140, -30}, {250, 64},
      [owner] {
        if (owner) owner->LoadTheScene("Gameplay");
      },
      colors::kGreen);
  Button(
      window, "Menu", "Main menu", Alignment::Bottom, {140, -30}, {250, 64},
      [owner] {
        if (owner) owner->LoadTheScene("Menu");
      },
      colors::kBlue);
  shade.SetActive(false);
  return shade;
}

void BuildTutorial(Studio& studio) {
  engine::Scene& scene = *studio.scene;
  auto& tutorial = scene.CreateObject("Studio Tutorial").AddComponent<game::TutorialManager>();

  // The left column above the hire and clothing panels, clear of the
  // building's progress popup at the top centre. The side panel (its caption)
  // lies on the instruction's card, so "Tutorial Completed!" stays readable
  // on the card once the side panel is put away.
  SceneObject& card =
      Panel(*studio.canvas, "Tutorial Card", Alignment::TopLeft, {24, 132}, {340, 176}, colors::kCard, 14);
  SceneObject& side =
      Panel(card, "Tutorial Side Panel", Alignment::TopLeft, {0, 0}, {340, 176}, colors::kCard, 14);
  tutorial.sidePanel = side;
  tutorial.progressTextUI = Label(side, "Caption", "TUTORIAL", Alignment::TopLeft, {16, 10}, {300, 22}, 16,
                                  colors::kAccent, Alignment::Left);
  tutorial.progressTextUI->bold = true;
  tutorial.objectiveTextUI = Label(card, "Tutorial Text", "", Alignment::TopLeft, {16, 36}, {308, 132}, 21,
                                   colors::kDarkText, Alignment::Left);
  tutorial.objectiveTextUI->wrap = true;
  tutorial.onCompletePanel = BuildEndPanel(*studio.canvas, tutorial);
  // The last step is read with the movie list open: on the 1280-wide canvas
  // the list moves to 376..1176, between the instruction and the pause button.
  if (engine::Transform* list = studio.canvas->transform().Find("Cinema/Video List/Window"))
    if (auto* widget = list->object().GetComponent<engine::ui::Widget>())
      widget->Place(Alignment::Center, {136, 0}, {800, 620});

  // The building under construction and finished; then each kind's room, in
  // its building; then the shoot's open-record and record buttons, and the list's.
  SceneObject& site = WorldArrow(scene, "Arrow Building", BuildingTop(studio, 0), -5.0f);
  SceneObject* arrows[game::TutorialManager::kStepCount] = {
      &site,
      &site,
      &WorldArrow(scene, "Arrow Writers Room", RoomTop(studio, game::StaffType::Writer, 0), 0),
      &WorldArrow(scene, "Arrow Directors Room", RoomTop(studio, game::StaffType::Director, 1), 0),
      &WorldArrow(scene, "Arrow Actors Room", RoomTop(studio, game::StaffType::Actor, 2), 0),
      &WorldArrow(scene, "Arrow Production Room", RoomTop(studio, game::StaffType::Production, 3), 0),
      studio.openRecordButton ? &ScreenArrow(*studio.openRecordButton, "Tutorial Arrow") : nullptr,
      studio.videoListButton ? &ScreenArrow(*studio.videoListButton, "Tutorial Arrow") : nullptr,
  };
  for (int i = 0; i < game::TutorialManager::kStepCount; ++i) {
    game::TutorialStep step;
    step.objectiveText = kStepTexts[i].desktop;
    step.touchObjectiveText = kStepTexts[i].touch;
    if (arrows[i]) step.arrowPrefab = *arrows[i];
    // The shoot is two presses: open the recorder, then Record once it is open.
    if (i == kShootStep && studio.recordButton)
      step.moreArrows.emplace_back(ScreenArrow(*studio.recordButton, "Tutorial Arrow"));
    tutorial.tutorialSteps.push_back(step);
  }
  site.SetActive(true);
  studio.tutorial = &tutorial;
}

}  // namespace

void BuildGuidance(Studio& studio, bool withTutorial) {
  if (!studio.canvas) {
    engine::Log::Error("The studio's guidance needs the HUD.");
    return;
  }
  BuildObjectiveLine(studio);
  if (withTutorial) BuildTutorial(studio);
  // The shoot's screens cover the guidance; the end panel, the pause menu and
  // the loading screen cover everything.
  if (engine::Transform* cinema = studio.canvas->transform().Find("Cinema")) cinema->SetAsLastSibling();
  if (studio.tutorial && studio.tutorial->onCompletePanel)
    studio.tutorial->onCompletePanel->transform().SetAsLastSibling();
  if (studio.hud) {
    if (studio.hud->pauseMenu) studio.hud->pauseMenu->transform().SetAsLastSibling();
    if (studio.hud->loadingManager && studio.hud->loadingManager->loadingScreen)
      studio.hud->loadingManager->loadingScreen->transform().SetAsLastSibling();
  }
}

}  // namespace scenes::studio
