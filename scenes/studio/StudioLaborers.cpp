/*
 * Sets up the hiring of laborers: a template that builds and equips one laborer, a panel where the
 * player pages through candidates, and a spawner that is handed the template and a place to stand
 * them. BuildLaborers is the way in, and it creates the selection component first because the
 * panel's buttons call straight into it. The scene, the character camera and the hire panel root
 * are read from the Studio, so cameras and HUD have to be built earlier. The selection is stored
 * there for later parts.
 */
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/anim/Mannequin.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxShape.h"
#include "game/studio/construction/AnimationState.h"
#include "game/studio/construction/DragAndDrop.h"
#include "game/studio/construction/Labor.h"
#include "game/studio/construction/LaborSpawner.h"
#include "game/studio/construction/NPCController.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/HirePanelGuard.h"
#include "game/studio/staff/StaffType.h"
#include "scenes/kit/Characters.h"
#include "scenes/kit/Props.h"
#include "scenes/kit/UiKit.h"
#include "scenes/studio/StudioParts.h"
#include "scenes/studio/StudioWardrobe.h"

namespace scenes::studio {

namespace p = scenes::props;
using namespace scenes::ui;
using engine::SceneObject;

namespace {

// A brisk walk, so that crossing the lot takes seconds, not a minute; they
// stop a little short of their gates, so neighbours at the gates both arrive.
constexpr kit::Gait kLaborerGait{
    .speed = 3.0f, .acceleration = 8.0f, .angularSpeed = 540.0f, .stoppingDistance = 0.45f};

// The hammer in the right hand; the clothes (hard hats among them) are the wardrobe's.
void WorkGear(SceneObject& root) {
  kit::Wear(root, kit::Slot::RightHand,
            {"Hammer",
             [](SceneObject& hammer) {
               engine::Scene& scene = hammer.scene();
               // Both pieces hang under the hammer, so their places are relative to it. The handle
               // is 0.3 long around z -0.13 and so runs from 0.02 to -0.28, which is where the
               // head is centred.
               p::Block(scene, "Handle", {0, 0, -0.13f}, {0.035f, 0.035f, 0.3f}, p::Hex(0x9a6a3c),
                        p::Collide::None, &hammer);
               p::Block(scene, "Head", {0, 0.02f, -0.28f}, {0.06f, 0.13f, 0.07f}, p::Hex(0x55595f),
                        p::Collide::None, &hammer);
             }},
            {0.25f, 0.87f, 0});
}

// The build function captures nothing, so the template stays valid after this call returns and can
// be stored by the spawner.
engine::Template LaborerTemplate() {
  return {
      "Laborer", [](SceneObject& root) {
        root.tag = "Labor";
        root.SetLayer("NPC");
        kit::Walker(root, engine::AnimationGraph::Laborer(), kLaborerGait);
        // Walker has to run before this line: the mannequin is taken as present on the root, and
        // Dress below needs it.
        auto& body = *root.GetComponent<engine::Mannequin>();
        WorkGear(root);
        // What a finger picks the laborer up by.
        root.AddComponent<engine::BoxShape>(glm::vec3(0, 0.9f, 0), glm::vec3(0.7f, 1.8f, 0.7f)).isTrigger =
            true;
        root.AddComponent<game::NPCController>();
        root.AddComponent<game::Labor>();
        // Work clothes and hard hats, dressed at random.
        Dress(root, body, Outfit::Laborer, /*isFemale=*/false, /*isLabor=*/true);
        root.AddComponent<game::AnimationState>().animationName = {"Idle", "Walk", "Hammer", "Build"};
        root.AddComponent<game::DragAndDrop>();
      }};
}

// Builds the laborers' panel under the shared hire panel root and hands it to the selection. The
// buttons keep a plain pointer to the selection, so that component must live at least as long as
// the panel.
void BuildHirePanel(Studio& studio, game::CharacterSelectionManager& selection) {
  SceneObject& panel = Panel(*studio.hirePanel, "Labor Hire Panel", Alignment::Bottom, {0, -24}, {620, 190},
                             colors::kPanel, 20);
  auto& title = Label(panel, "Title", std::string(game::HireTitle(game::StaffType::None)), Alignment::Top,
                      {0, 12}, {560, 34}, 24, {0.8f, 0.82f, 0.88f, 1});
  auto& name = Label(panel, "Name", "", Alignment::Top, {0, 48}, {440, 48}, 36);
  name.bold = true;
  selection.nameText = name;
  game::CharacterSelectionManager* s = &selection;
  Button(
      panel, "Previous", "<", Alignment::TopLeft, {24, 46}, {64, 56}, [s] { s->PreviousCharacter(); },
      colors::kGrey, 32);
  Button(
      panel, "Next", ">", Alignment::TopRight, {-24, 46}, {64, 56}, [s] { s->NextCharacter(); },
      colors::kGrey, 32);
  // Hire and Reject play the click in their own handlers, before the action runs. Their references
  // are kept because the guard below takes both.
  auto& hire = Button(
      panel, "Hire", "Hire", Alignment::Bottom, {-110, -18}, {200, 62},
      [s] {
        PlayClick();
        s->OnHiredButton();
      },
      colors::kGreen);
  auto& reject = Button(
      panel, "Reject", "Reject", Alignment::Bottom, {110, -18}, {200, 62},
      [s] {
        PlayClick();
        s->OnRejectButton();
      },
      colors::kRed);
  auto& guard = panel.AddComponent<game::HirePanelGuard>();
  guard.buttons = {hire, reject};
  guard.title = title;
  panel.SetActive(false);
  selection.customizationUI = panel;
}

}  // namespace

void BuildLaborers(Studio& studio) {
  engine::Scene& scene = *studio.scene;
  auto& selection = scene.CreateObject("Character Selection").AddComponent<game::CharacterSelectionManager>();
  studio.selection = &selection;
  selection.vCharacterCam = studio.characterCamera;
  // Laborers are framed from head to knee; staff a little wider.
  selection.offsetCameras = {{{0, 1.45f, -3.2f}, {-10, 180, 0}}, {{0, 1.6f, -4.2f}, {-12, 180, 0}}};
  // Dereferences studio.hirePanel at once, so BuildHud must have set it by now.
  BuildHirePanel(studio, selection);

  // The row stands by the entrance, facing along the lane into the lot.
  SceneObject& spawn = p::Node(scene, "Labor Spawn", {-2.5f, 0, 13}, nullptr, {0, -90, 0});
  auto& spawner = scene.CreateObject("Labor Spawner").AddComponent<game::LaborSpawner>();
  spawner.laborPrefab = LaborerTemplate();
  spawner.spawnPosition = spawn.transform();
}

}  // namespace scenes::studio
