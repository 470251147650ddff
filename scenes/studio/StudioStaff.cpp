/*
 * Puts together the hiring side of the studio lot: a room annexed to each staffed building,
 * candidate templates with a spawner per kind, the hire panel, and the clothing screens.
 * BuildStaff is the way in and walks the kKinds table, so a kind's room, spawner and row on the
 * avenue come from one entry. Data passes through the shared Studio: buildings, hirePanel,
 * selection and canvas are read as they stand at the call, and staffManager, castScreen and
 * actorCustomizationPanel are written back for later steps. The steps that fill the inputs must
 * therefore run first; a missing panel, canvas or selection leaves out what depends on it. Button
 * handlers keep plain pointers to the scene's components.
 */
#include <memory>
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/anim/Mannequin.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/Outline.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WorldAnchor.h"
#include "game/studio/construction/AnimationState.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/DragToDropOn.h"
#include "game/studio/construction/NPCController.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/CustomizationUIManager.h"
#include "game/studio/staff/HirePanelFold.h"
#include "game/studio/staff/HirePanelGuard.h"
#include "game/studio/staff/Staff.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffRoomManager.h"
#include "game/studio/staff/StaffSpawner.h"
#include "scenes/kit/Characters.h"
#include "scenes/kit/Props.h"
#include "scenes/kit/UiKit.h"
#include "scenes/studio/StaffRecords.h"
#include "scenes/studio/StudioParts.h"
#include "scenes/studio/StudioWardrobe.h"

namespace scenes::studio {

namespace p = scenes::props;
using namespace scenes::ui;
using engine::SceneObject;
using game::StaffType;

namespace {

constexpr kit::Gait kStaffGait{
    .speed = 3.0f, .acceleration = 8.0f, .angularSpeed = 540.0f, .stoppingDistance = 0.1f};

// One hireable kind. Templates copy the whole row, and the two names are bare pointers, so they
// have to point at string literals or other text that lives as long as the program.
struct Kind {
  StaffType type;
  Outfit outfit;
  const char* name;          // "Writer", ... for object names
  const char* buildingName;  // on its sign, as the tutorial names it
  // Also the index into kFootprints, so it must stay below 4 and both tables must follow the lot's
  // order.
  int building;              // index in the lot's buildings
  glm::vec3 rowAt;           // the row stands on the avenue, along z
  uint32_t roomColour;
};

// The writers must keep building 0: BuildStaff hangs their arrival on the completion of
// buildings[0]. The lot's last building has no row here, and BuildStaff gives it only a name
// plate.
const Kind kKinds[] = {
    {StaffType::Writer, Outfit::Writer, "Writer", "Writers' office", 0, {-11.0f, 0, -1.0f}, 0x2aa39a},
    {StaffType::Director, Outfit::Director, "Director", "Director's office", 1, {5.5f, 0, -1.0f}, 0xd6453b},
    {StaffType::Actor, Outfit::Actor, "Actor", "Actors' trailer", 2, {10.5f, 0, -1.0f}, 0xe07aa8},
    {StaffType::Production,
     Outfit::Production,
     "Production",
     "Production office",
     3,
     {-9.0f, 0, -1.0f},
     0x2f6fd0},
};

// Footprints of the four buildings that hold a staff room (as the lot builds them).
const glm::vec2 kFootprints[] = {{8, 6}, {9, 6.5f}, {9, 3.4f}, {8, 6}};

// Nothing is built here. The template holds a name and a recipe that is run on a fresh root object
// for each copy, and the recipe captures its arguments by value, so it does not depend on the
// caller's variables.
engine::Template StaffTemplate(const Kind& kind, bool isFemale) {
  std::string name = std::string(kind.name) + (isFemale ? " Candidate F" : " Candidate M");
  return {
      name, [kind, isFemale](SceneObject& root) {
        root.tag = "Staff";
        // Before Dress, which reads the root's layer once and passes it on to the face and to the
        // clothing parts.
        root.SetLayer("NPC");
        kit::Walker(root, engine::AnimationGraph::Actor(), kStaffGait);
        // The walker set up above has to bring the mannequin with it: the component is
        // dereferenced here without a test.
        auto& body = *root.GetComponent<engine::Mannequin>();
        // Also before Dress, which copies the skin colour onto the body's shirt so that arms below
        // a short sleeve look bare.
        body.look.skin = p::Hex(isFemale ? 0xe9b99a : 0xc98e6a);
        // What a finger picks the candidate up by.
        root.AddComponent<engine::BoxShape>(glm::vec3(0, 0.9f, 0), glm::vec3(0.7f, 1.8f, 0.7f)).isTrigger =
            true;
        root.AddComponent<game::NPCController>();
        root.AddComponent<game::Staff>();
        auto& drag = root.AddComponent<game::DragToDropOn>();
        SceneObject& pointer = p::Block(root.scene(), "Pointer", {0, 2.25f, 0}, {0.25f, 0.25f, 0.25f},
                                        p::Hex(0xf3c64a), p::Collide::None, &root);
        // Turned about two axes, so that the cube stands on a corner like a marker instead of
        // lying flat. It starts hidden, and the drag component holds the reference to it.
        pointer.transform().SetLocalEulerAngles({45, 0, 45});
        pointer.SetActive(false);
        drag.pointer = pointer;
        root.AddComponent<game::AnimationState>().animationName = {"Idle", "Walk", "Give",
                                                                   "Pick", "Sit",  "Play"};
        Dress(root, body, kind.outfit, isFemale, /*isLabor=*/false);
      }};
}

// A name on a sign, drawn at the sign's place in the view, so that it reads
// the same from the overhead camera at any height.
void NameSign(engine::Scene& scene, SceneObject& sign, const std::string& name, bool onlyWithSign) {
  // The plates share one canvas. The first call creates it and later calls find it by its name, so
  // the name must be the same in both lines.
  SceneObject* signs = scene.Find("Building Signs");
  if (!signs) signs = &Canvas(scene, "Building Signs", -1);
  SceneObject& plate =
      Panel(*signs, name, Alignment::TopLeft, {0, 0}, {190, 34}, {0.96f, 0.95f, 0.92f, 0.95f}, 8);
  Label(plate, "Text", name, Alignment::Center, {0, 0}, {182, 30}, 20, colors::kDarkText).bold = true;
  // With the pivot in the middle, the centre of the plate, not its top left corner, sits on the
  // sign's place in the view.
  plate.GetComponent<engine::ui::Widget>()->pivot = {0.5f, 0.5f};
  auto& anchor = plate.AddComponent<engine::ui::WorldAnchor>();
  anchor.target = sign.transform();
  anchor.maxDistance = 120.0f;
  // The sound stage passes true because its sign belongs to the finished stage and the name should
  // not show before it. The rooms pass false.
  anchor.hideWithTarget = onlyWithSign;
}

// A room of the kind's building: an annex at its side with a desk and the
// kind's props, lit while one of its candidates is dragged. Its pick volume
// takes in the building too, so a drop on either counts.
game::StaffRoom& BuildRoom(Studio& studio, const Kind& kind) {
  engine::Scene& scene = *studio.scene;
  // Indexed without a test: BuildStaff skips a kind whose building is not on the lot before it
  // calls this.
  SceneObject& building = studio.buildings[static_cast<size_t>(kind.building)]->object();
  const glm::vec2 size = kFootprints[kind.building];
  // The room's place in the building's own space. For the writers' 8 x 6 footprint it is 4 + 1.9 =
  // 5.9 and 3 - 1.5 = 1.5: the 3 m floor begins at 4.4, leaving 0.4 m to the wall at 4, and its
  // front edge at z 3 is flush with the building's.
  const float ax = size.x / 2 + 1.9f, az = size.y / 2 - 1.5f;
  SceneObject& room = p::Node(scene, std::string(kind.name) + " Room", {ax, 0, az}, &building);
  // Blocks are children of the room, so their positions are relative to it, and they have no
  // collision of their own. The pointer is returned for the callers that go on to turn a block or
  // hang something on it.
  auto block = [&](const char* name, glm::vec3 at, glm::vec3 s, uint32_t rgb) {
    return &p::Block(scene, name, at, s, p::Hex(rgb), p::Collide::None, &room);
  };
  block("Floor", {0, 0.06f, 0}, {3.0f, 0.12f, 3.0f}, 0xd8cdb8);
  block("Back Wall", {0, 0.6f, -1.45f}, {3.0f, 1.2f, 0.1f}, 0xf0ece2);
  block("Side Wall", {1.45f, 0.6f, 0}, {0.1f, 1.2f, 3.0f}, 0xf0ece2);
  block("Awning", {0, 2.4f, -0.9f}, {3.2f, 0.1f, 1.4f}, kind.roomColour);
  for (float x : {-1.4f, 1.4f}) block("Post", {x, 1.2f, -0.3f}, {0.08f, 2.4f, 0.08f}, 0x8a8f99);
  block("Desk", {0.55f, 0.45f, -0.9f}, {1.2f, 0.08f, 0.6f}, 0x8b5a3c);
  block("Desk Legs", {0.55f, 0.22f, -0.9f}, {1.1f, 0.44f, 0.5f}, 0x6b4423);
  switch (kind.type) {
    case StaffType::Writer:
      block("Typewriter", {0.45f, 0.56f, -0.95f}, {0.4f, 0.14f, 0.3f}, 0x2a2d33);
      block("Paper", {0.45f, 0.68f, -1.02f}, {0.24f, 0.16f, 0.01f}, 0xf8f6f0);
      block("Book Stack", {0.95f, 0.58f, -0.85f}, {0.22f, 0.18f, 0.3f}, 0xa83232);
      break;
    case StaffType::Director:
      block("Chair Seat", {-0.6f, 0.5f, 0.2f}, {0.5f, 0.06f, 0.45f}, 0x222228);
      block("Chair Back", {-0.6f, 0.85f, 0.42f}, {0.5f, 0.3f, 0.04f}, 0x222228);
      block("Clapper", {0.5f, 0.56f, -0.9f}, {0.36f, 0.14f, 0.04f}, 0x141414);
      break;
    case StaffType::Actor:
      block("Mirror", {0.55f, 1.05f, -1.37f}, {0.9f, 0.8f, 0.04f}, 0xcfe6ee);
      for (float x : {0.1f, 1.0f}) block("Bulb", {x, 1.05f, -1.33f}, {0.08f, 0.08f, 0.08f}, 0xf6e7a8);
      // A square turned by 45 degrees, so it stands on one corner.
      block("Star", {-0.9f, 1.7f, -1.39f}, {0.4f, 0.4f, 0.02f}, 0xf3c64a)
          ->transform()
          .SetLocalEulerAngles({0, 0, 45});
      break;
    case StaffType::Production:
      block("Tripod", {-0.8f, 0.6f, -0.7f}, {0.08f, 1.2f, 0.08f}, 0x2a2d33);
      block("Camera", {-0.8f, 1.25f, -0.7f}, {0.3f, 0.24f, 0.45f}, 0x222222);
      block("Light", {0.9f, 0.6f, -0.9f}, {0.5f, 0.35f, 0.3f}, 0xf0a030);
      break;
    // No row of kKinds has this type; the case only completes the switch.
    case StaffType::None:
      break;
  }
  // Kept, because the sign is both the parent of the mark and the place the name plate follows.
  // The sign is 0.06 thick and the mark 0.02, so at z 0.04 the mark starts right at the sign's
  // front face (0.03) and does not sink into it.
  SceneObject& sign = *block("Sign", {0, 2.75f, -0.25f}, {1.8f, 0.4f, 0.06f}, kind.roomColour);
  p::Block(scene, "Mark", {0, 0, 0.04f}, {1.3f, 0.12f, 0.02f}, p::Hex(0xf4f1ea), p::Collide::None, &sign);
  NameSign(scene, sign, kind.buildingName, false);

  auto& outline = room.AddComponent<engine::Outline>();
  outline.color = {1.0f, 0.85f, 0.1f, 1.0f};
  outline.width = 5.0f;
  // The outline and the pick volume below both start switched off, and the StaffRoom gets
  // references to both.
  outline.SetEnabled(false);
  // From the annex's far side over the whole building.
  const float left = -ax - size.x / 2, right = 1.6f;
  // Measured in the room's space, where the building's centre lies at (-ax, -az). For the writers'
  // office left is -5.9 - 4 = -9.9 and right is 1.6, so the box is 11.5 wide around x -4.15. Its
  // centre at z -1.5 is the building's own middle, and the depth of 6.8 leaves 0.4 m over at the
  // front and at the back. A change to ax or az moves the box along with it.
  auto& volume = room.AddComponent<engine::BoxShape>(glm::vec3((left + right) / 2, 1.5f, -az),
                                                     glm::vec3(right - left, 3.0f, size.y + 0.8f));
  volume.isTrigger = true;
  volume.SetEnabled(false);
  // The room blocks walkers like its building does.
  room.AddComponent<engine::NavObstacle>(glm::vec3(0, 1.0f, 0), glm::vec3(3.2f, 2.0f, 3.2f));

  auto& staffRoom = room.AddComponent<game::StaffRoom>();
  staffRoom.roomType = kind.type;
  staffRoom.outline = outline;
  staffRoom.pickVolume = volume;
  // Hired staff stand at the desk, facing out of the room.
  staffRoom.HirePosition = p::Node(scene, "Hire Point", {-0.2f, 0.12f, 0.1f}, &room, {0, 180, 0}).transform();
  // Half a metre past the floor's front edge at z 1.5, and at ground level; the hire point is 0.12
  // up because it stands on top of the floor slab.
  staffRoom.ExitPosition = p::Node(scene, "Exit Point", {-0.2f, 0, 2.0f}, &room, {0, 180, 0}).transform();
  return staffRoom;
}

// Lays out the panel and hands its labels to the manager. Most of them start empty, since their
// text depends on the candidate shown. The caller has made sure that studio.hirePanel exists.
void BuildDetailPanel(Studio& studio, game::StaffManager& manager) {
  SceneObject& panel = Panel(*studio.hirePanel, "Staff Hire Panel", Alignment::Bottom, {0, -24}, {700, 278},
                             colors::kPanel, 20);
  // BuildFold reads this later to know which panel to fold, so it has to run after this function.
  manager.Panel = panel;
  // What the panel hires, on a band of the kind's colour: it changes with the kind.
  SceneObject& band = Panel(panel, "Title Band", Alignment::Top, {0, 0}, {700, 40}, colors::kGrey, 20);
  auto& title = Label(band, "Title", "", Alignment::Center, {0, 0}, {660, 36}, 24);
  title.bold = true;
  manager.titleText = title;
  manager.staffTypeText = Label(panel, "Type", "", Alignment::Top, {0, 44}, {420, 26}, 20, colors::kAccent);
  auto& name = Label(panel, "Name", "", Alignment::Top, {0, 70}, {460, 46}, 34);
  name.bold = true;
  manager.staffNameText = name;
  // Three columns of 214 at a pitch of 222 leave gaps of 8 and take up 658 of the panel's 700.
  manager.staffHitsText = Label(panel, "Hits", "", Alignment::Top, {-222, 120}, {214, 30}, 19);
  manager.staffFlopText = Label(panel, "Flops", "", Alignment::Top, {0, 120}, {214, 30}, 19);
  manager.staffCostText = Label(panel, "Cost", "", Alignment::Top, {222, 120}, {214, 30}, 19, colors::kGreen);
  auto& unique = Label(panel, "Unique", "", Alignment::Top, {0, 152}, {640, 30}, 21, {0.8f, 0.82f, 0.88f, 1});
  unique.overflow = engine::ui::TextOverflow::Shrink;
  manager.staffUniqueText = unique;
  // The handlers run long after this function has returned, so they copy a plain pointer. The
  // manager must live as long as the buttons do.
  game::StaffManager* m = &manager;
  auto& hire = Button(
      panel, "Hire", "Hire", Alignment::Bottom, {-110, -16}, {200, 58},
      [m] {
        PlayClick();
        m->HireCurrentStaff();
      },
      colors::kGreen);
  auto& reject = Button(
      panel, "Reject", "Reject", Alignment::Bottom, {110, -16}, {200, 58},
      [m] {
        PlayClick();
        m->RejectCurrentStaff();
      },
      colors::kRed);
  // The guard shares the title label with the manager, so both work on the same text object.
  auto& guard = panel.AddComponent<game::HirePanelGuard>();
  guard.buttons = {hire, reject};
  guard.title = title;
  // Read once, now: a selection put into the Studio later would not reach these two buttons. When
  // it is null the buttons are still built, but pressing them does nothing.
  game::CharacterSelectionManager* s = studio.selection;
  Button(
      panel, "Previous", "<", Alignment::TopLeft, {24, 64}, {64, 56},
      [s] {
        if (s) s->PreviousCharacter();
      },
      colors::kGrey, 32);
  Button(
      panel, "Next", ">", Alignment::TopRight, {-24, 64}, {64, 56},
      [s] {
        if (s) s->NextCharacter();
      },
      colors::kGrey, 32);
  panel.SetActive(false);
}

// Tab headers over pages of item buttons, one page per clothing slot.
template <typename OnItem>
void ItemPages(SceneObject& parent,
               const std::array<std::vector<std::string>, game::kClothingSlotCount>& names, float top,
               OnItem onItem, std::vector<engine::Ref<SceneObject>>& pages) {
  // Slot numbers do double duty as page numbers: a page is made and stored even for a slot without
  // items, so pages[s] stays the page of slot s.
  for (int s = 0; s < game::kClothingSlotCount; ++s) {
    SceneObject& page = Group(parent, "Page " + std::to_string(s));
    // The first tab's page only, from the panel's first frame.
    page.SetActive(s == 0);
    const auto& items = names[static_cast<size_t>(s)];
    for (size_t i = 0; i < items.size(); ++i) {
      // Centres the row on the panel, whatever its length. Four items land at -219, -73, 73 and
      // 219, three at -146, 0 and 146; buttons 140 wide at a pitch of 146 leave gaps of 6.
      const float x = (static_cast<float>(i) - (static_cast<float>(items.size()) - 1) / 2) * 146.0f;
      Button(
          page, "Item " + std::to_string(i), items[i], Alignment::Top, {x, top}, {140, 40},
          [onItem, s, i] { onItem(s, static_cast<int>(i)); }, colors::kBlue, 16);
    }
    pages.emplace_back(page);
  }
}

// Needs a selection that already has its customization UI, and quietly builds nothing otherwise.
void BuildClothingPanel(Studio& studio) {
  game::CharacterSelectionManager* selection = studio.selection;
  if (!selection || !selection->customizationUI) return;
  SceneObject& panel = Panel(*selection->customizationUI, "Clothing", Alignment::Top, {0, -128}, {620, 118},
                             colors::kPanel, 18);
  auto& ui = panel.AddComponent<game::CustomizationUIManager>();
  // In slot order, the same order in which OutfitItemNames lists its items. Both this list and the
  // 1.5 that centres the tabs below count on four slots.
  const char* tabNames[] = {"Shirt", "Head", "Glasses", "Shoes"};
  game::CustomizationUIManager* manager = &ui;
  for (int t = 0; t < game::kClothingSlotCount; ++t) {
    const float x = (static_cast<float>(t) - 1.5f) * 146.0f;
    // The tab number is captured by value, since the loop variable is gone by the time a tab is
    // pressed.
    ui.tabButtons.emplace_back(Button(
        panel, std::string("Tab ") + tabNames[t], tabNames[t], Alignment::Top, {x, 10}, {140, 40},
        [manager, t] { manager->SelectTab(t); }, {1, 1, 1, 1}, 18));
  }
  // The labels are the laborers' items. The handler drops the slot number and passes on just the
  // item, so the manager has to know the slot from the tab that was last selected.
  ItemPages(
      panel, OutfitItemNames(Outfit::Laborer), 64, [manager](int, int item) { manager->EquipItem(item); },
      ui.tabs);
}

// The movie shoot's actor screen: the cast actor's clothing, by gender.
SceneObject& BuildActorScreen(Studio& studio) {
  // The panel is at once the screen and the home of its own selection manager, separate from
  // studio.selection. That manager is stored as castScreen and has the panel itself as its
  // customizationUI.
  SceneObject& panel = Panel(*studio.canvas, "Actor Customization", Alignment::Right, {-24, 10}, {330, 560},
                             colors::kPanel, 20);
  auto& actors =
      panel.AddComponent<game::CharacterSelectionManager>(game::CharacterSelectionManager::Carousel::Cast);
  studio.castScreen = &actors;
  actors.customizationUI = panel;
  Label(panel, "Title", "Dress the actor", Alignment::Top, {0, 14}, {300, 36}, 26).bold = true;
  game::CharacterSelectionManager* a = &actors;
  // Turns a slot number into the matching call, in the order of slotNames below. The default
  // branch takes slot 3, the shoes, so a fifth slot would need a case of its own.
  const auto equip = [a](int slot, int item) {
    switch (slot) {
      case 0:
        a->EquipShirt(item);
        break;
      case 1:
        a->EquipHead(item);
        break;
      case 2:
        a->EquipGlasses(item);
        break;
      default:
        a->EquipShoes(item);
        break;
    }
  };
  // The same items for both; each gender has its own set of buttons.
  for (bool female : {false, true}) {
    SceneObject& set = Group(panel, female ? "Female Buttons" : "Male Buttons");
    const auto& names = OutfitItemNames(Outfit::Actor);
    const char* slotNames[] = {"Shirt", "Head", "Glasses", "Shoes"};
    // Running height down the panel. A slot takes 28 for its heading, 44 for each row of two
    // buttons and 6 of space. The actor's slots hold three or four items, two rows either way, so
    // each takes 122 and the last ends at 60 + 4 * 122 = 548, just inside the panel's 560.
    float y = 60;
    for (int s = 0; s < game::kClothingSlotCount; ++s) {
      Label(set, slotNames[s], slotNames[s], Alignment::Top, {0, y}, {300, 26}, 18, colors::kAccent);
      y += 28;
      const auto& items = names[static_cast<size_t>(s)];
      for (size_t i = 0; i < items.size(); ++i) {
        // Even items go in the left column and odd ones in the right; i / 2 is the row, so item 3
        // is on the right of the second row.
        const float x = (i % 2 == 0 ? -76.0f : 76.0f);
        Button(
            set, items[i], items[i], Alignment::Top, {x, y + static_cast<float>(i / 2) * 44}, {146, 40},
            [equip, s, i] { equip(s, static_cast<int>(i)); }, colors::kBlue, 15);
      }
      // Adding one before halving rounds up, so an odd last item still gets its full row: three
      // items give 4 / 2 = 2 rows.
      y += static_cast<float>((items.size() + 1) / 2) * 44 + 6;
    }
    (female ? actors.femaleButtons : actors.maleButtons).emplace_back(set);
    // Each set is listed twice: under its own gender above, and here among the sets of both.
    actors.totalButtons.emplace_back(set);
  }
  panel.SetActive(false);
  return panel;
}

// A tab at the bottom right folds the hire panels away and back.
void BuildFold(Studio& studio, game::StaffManager& manager) {
  // Collects the panels that exist at this moment, which is why it is called last in BuildStaff,
  // after the detail panel has been stored in the manager.
  auto& fold = studio.hirePanel->AddComponent<game::HirePanelFold>();
  if (studio.selection && studio.selection->customizationUI)
    fold.panels.push_back(studio.selection->customizationUI);
  if (manager.Panel) fold.panels.push_back(manager.Panel);
  game::HirePanelFold* f = &fold;
  auto& tab = Button(
      *studio.canvas, "Fold Hire Panel", game::HirePanelFold::kFoldText, Alignment::BottomRight, {-24, -24},
      {200, 56}, [f] { f->Toggle(); }, colors::kGrey, 22);
  // The tab starts hidden like the hire panel it folds. The fold component keeps the tab and its
  // label, so it can reach both.
  tab.object().SetActive(false);
  fold.tab = tab.object();
  fold.tabLabel = ButtonLabel(tab);
}

}  // namespace

// The order matters: the manager is created and published before the panels that point at it, the
// rooms and spawners come next, and the fold comes after the panels it folds.
void BuildStaff(Studio& studio) {
  engine::Scene& scene = *studio.scene;

  // The cast outlives the scene; a copy placed by a later load removes itself.
  scene.CreateObject("Cinema Actors").AddComponent<game::CinemaActors>();

  auto& rooms = scene.CreateObject("Staff Room Manager").AddComponent<game::StaffRoomManager>();
  rooms.overviewTransform = p::Node(scene, "Overview Point", {0, 26, 20}, nullptr, {-52, 0, 0}).transform();

  auto& manager = scene.CreateObject("Staff Manager").AddComponent<game::StaffManager>();
  studio.staffManager = &manager;
  FillStaffLists(manager, AuthoredStaffCatalogue());
  if (studio.hirePanel) BuildDetailPanel(studio, manager);
  if (studio.selection) studio.selection->staffManager = &manager;

  for (const Kind& kind : kKinds) {
    // A lot with fewer buildings simply lacks the kind. Its room and spawner references are then
    // never set, which is why the writers' spawner is tested further down.
    if (static_cast<size_t>(kind.building) >= studio.buildings.size()) continue;
    game::StaffRoom& room = BuildRoom(studio, kind);
    auto& spawner =
        scene.CreateObject(std::string(kind.name) + " Spawner").AddComponent<game::StaffSpawner>();
    spawner.staffType = kind.type;
    // The man's template comes first and the woman's second.
    spawner.laborPrefabs = {StaffTemplate(kind, false), StaffTemplate(kind, true)};
    // Candidates face along the avenue, so the camera framing one sees it alone.
    spawner.spawnPosition =
        p::Node(scene, std::string(kind.name) + " Row", kind.rowAt, nullptr, {0, -90, 0}).transform();
    // The row stays empty until something calls SpawnStaffs; for the writers that is the listener
    // below.
    spawner.isSpawnOnStart = false;
    // The type decides which named fields of the two managers receive the room and the spawner, so
    // a new kind needs a case here as well as a row in kKinds.
    switch (kind.type) {
      case StaffType::Writer:
        rooms.writerRoom = room;
        manager.writerSpawner = spawner;
        break;
      case StaffType::Director:
        rooms.directorRoom = room;
        manager.directorSpawner = spawner;
        break;
      case StaffType::Actor:
        rooms.actorRoom = room;
        manager.actorSpawner = spawner;
        break;
      case StaffType::Production:
        rooms.productionRoom = room;
        manager.productionSpawner = spawner;
        break;
      case StaffType::None:
        break;
    }
  }

  // A new studio is built before it is staffed: the first writers arrive when
  // the writers' office is finished, not when the scene starts.
  if (manager.writerSpawner && !studio.buildings.empty()) {
    // The listener keeps its own Ref and tests it again when the building is finished, as that can
    // be long after this setup.
    engine::Ref<game::StaffSpawner> writers = manager.writerSpawner;
    studio.buildings[0]->OnBuildingComplete.AddListener([writers] {
      if (writers) writers->SpawnStaffs();
    });
  }

  // The sound stage has no room: its name goes on its own sign once it stands.
  if (!studio.buildings.empty())
    if (engine::Transform* sign = studio.buildings.back()->transform().Find("Stage 3 Finished/Sign"))
      NameSign(scene, sign->object(), "Sound stage", true);

  BuildClothingPanel(studio);
  if (studio.canvas) studio.actorCustomizationPanel = &BuildActorScreen(studio);
  if (studio.canvas && studio.hirePanel) BuildFold(studio, manager);
}

}  // namespace scenes::studio
