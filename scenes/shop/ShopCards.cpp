// The shop's trading cards: the catalogue, the pack-opening screen, the
// collection screen under the HUD, and the display-table slots cards are laid
// out on for sale.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/Create.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WorldAnchor.h"
#include "game/cards/CardArt.h"
#include "game/cards/CardDataController.h"
#include "game/cards/CardPreview.h"
#include "game/cards/CardUI.h"
#include "game/catalogue/CardCatalogue.h"
#include "game/shell/PointerLock.h"
#include "game/shop/cards/CardAnimationController.h"
#include "game/shop/cards/CardAnimator.h"
#include "game/shop/cards/CardCollectionDisplay.h"
#include "game/shop/cards/CardOpenScreen.h"
#include "game/shop/floor/CardHolder.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/tables/TableCard.h"
#include "game/shop/tables/TableSlot.h"
#include "scenes/kit/Props.h"
#include "scenes/kit/UiKit.h"
#include "scenes/shop/ShopParts.h"

namespace scenes::shop {

// Parsed by AuthoredCatalogue. It must stay outside the unnamed namespace below, where even an
// extern name has internal linkage.
extern const char* const kCardsJson;

namespace p = scenes::props;
namespace eui = engine::ui;
using namespace scenes::ui;
using engine::SceneObject;

namespace {

// Tables and slots are numbered from 1 in the scene, so BuildSlots looks for eight of them, from
// "Display Table 1/Slot 1" to "Display Table 2/Slot 4".
constexpr int kDisplayTables = 2;
constexpr int kSlotsPerTable = 4;

// Parsed and drawn once: the stored collection refers to these very records,
// so every load of the shop must hand out the same ones.
const std::vector<game::CardRef>& AuthoredCatalogue() {
  static const std::vector<game::CardRef> cards = [] {
    // LoadFromJson fills the one shared catalogue, so what was in it is kept aside here and put
    // back below.
    std::vector<game::CardRef> previous = game::CardCatalogue::Cards();
    std::vector<game::CardRef> drawn;
    // The list is built only once, so after a failed parse it stays empty for the rest of the run.
    if (!game::CardCatalogue::LoadFromJson(kCardsJson)) return drawn;
    for (const auto& card : game::CardCatalogue::Cards()) {
      // The picture goes on a copy of the record; the parsed one stays as it was.
      auto withPicture = std::make_shared<game::CardData>(*card);
      withPicture->cardImage = game::CardArt::CardPicture(*card);
      drawn.push_back(std::move(withPicture));
    }
    // Asking for the list therefore leaves the catalogue in use unchanged; BuildCards makes the
    // switch itself.
    game::CardCatalogue::Set(std::move(previous));
    return drawn;
  }();
  return cards;
}

const std::shared_ptr<engine::Image>& FrameImage(game::CardType type) {
  // Drawn on the first call and shared by every card face and tile afterwards. The entries are
  // looked up by the number behind the type, so their order must follow CardType, and a fifth type
  // would need a fifth frame here.
  static const std::array<std::shared_ptr<engine::Image>, 4> frames = {
      game::CardArt::Frame(game::CardType::Common), game::CardArt::Frame(game::CardType::Rare),
      game::CardArt::Frame(game::CardType::Epic), game::CardArt::Frame(game::CardType::Legendary)};
  return frames[static_cast<size_t>(type)];
}

eui::Image& Picture(SceneObject& parent, const std::string& name, Alignment at, glm::vec2 position,
                    glm::vec2 size, std::shared_ptr<engine::Image> texture = nullptr) {
  // A white panel with square corners serves as the picture. It may start without a texture, for
  // the game's components to fill in later, and it takes no pointer, so a click reaches whatever
  // lies beneath.
  auto& image = *Panel(parent, name, at, position, size, {1, 1, 1, 1}, 0).GetComponent<eui::Image>();
  image.texture = std::move(texture);
  image.raycastTarget = false;
  return image;
}

eui::Text& Caption(SceneObject& parent, const std::string& name, const std::string& text, Alignment at,
                   glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color = colors::kDarkText) {
  auto& label = Label(parent, name, text, at, position, size, fontSize, color);
  label.bold = true;
  return label;
}

// A card face: the rarity frames, the picture, the name and the numbers.
struct Face {
  // Entry n belongs to the CardType with value n; BuildFace adds them in that order.
  std::vector<engine::Ref<SceneObject>> frames;
  eui::Image* picture = nullptr;
  eui::Text *name = nullptr, *power = nullptr, *health = nullptr;
};

Face BuildFace(SceneObject& face, glm::vec2 size) {
  Face out;
  // All four frames share one place and size, and none is hidden here. The animator gets the whole
  // list.
  for (int t = 0; t < 4; ++t) {
    auto& frame = Picture(face, std::string("Frame ") + game::CardTypeName(static_cast<game::CardType>(t)),
                          Alignment::Center, {0, 0}, size, FrameImage(static_cast<game::CardType>(t)));
    out.frames.emplace_back(frame.object());
  }
  // Everything is a fraction of the card's size. For a card of 240 x 330 the inset is 19.2 and the
  // picture's side 201.6, so the name starts at 227.4 and ends at 260.4, and the row of numbers
  // follows at 263.7.
  const float inset = size.x * 0.08f;
  const float side = size.x - 2 * inset;
  out.picture = &Picture(face, "Picture", Alignment::Top, {0, inset}, {side, side});
  out.name = &Caption(face, "Name", "", Alignment::Top, {0, inset + side + size.y * 0.02f},
                      {side, size.y * 0.1f}, size.y * 0.075f);
  const float row = inset + side + size.y * 0.13f;
  // Power and health each take half the picture's width, measured from opposite edges, so they
  // meet in the middle without overlapping.
  out.power = &Caption(face, "Power", "", Alignment::TopLeft, {inset, row}, {side / 2, size.y * 0.09f},
                       size.y * 0.07f, colors::kRed);
  out.health = &Caption(face, "Health", "", Alignment::TopRight, {-inset, row}, {side / 2, size.y * 0.09f},
                        size.y * 0.07f, colors::kGreen);
  return out;
}

// ---- the pack opening ----

game::CardOpenScreen& BuildOpeningScreen(engine::Scene& scene, game::CardHolder& holder) {
  SceneObject& root = Canvas(scene, "Card Opening", 5);
  // Nothing here takes the pointer: taps go through to the tap watch.
  FullPanel(root, "Backdrop", {0.05f, 0.06f, 0.1f, 0.94f}).GetComponent<eui::Image>()->raycastTarget = false;

  // The controller and the screen sit on the same object and refer to each other, so both must
  // exist before either is wired.
  auto& controller = root.AddComponent<game::CardAnimationController>();
  auto& screen = root.AddComponent<game::CardOpenScreen>();
  controller.cardHolder = holder;
  controller.cardOpenScreen = screen;
  controller.cardDatas = AuthoredCatalogue();
  screen.cardAnimationController = controller;
  for (int g = 0; g < 4; ++g) {
    // The packs are the item types with values 1 to 4 and the image lists start at 0, so type 1
    // uses entry 0. Inserting an item type before the packs would shift the pictures.
    const auto pack = static_cast<game::ItemType>(g + 1);
    screen.packTopImages[g] = game::CardArt::PackTop(pack);
    screen.packBottomImages[g] = game::CardArt::PackBottom(pack);
  }

  // The pack ends above the card's price at the foot of the screen.
  const glm::vec2 deckAt{0, -10};
  const glm::vec2 cardSize{240, 330};
  screen.packbottomImage = Picture(root, "Pack Bottom", Alignment::Center, {0, 30}, {300, 390});
  auto& top = Picture(root, "Pack Top", Alignment::Center, {0, -210}, {300, 90});
  top.fillMethod = eui::FillMethod::Horizontal;
  top.fillOrigin = eui::FillOrigin::Right;  // torn off from the left
  screen.packTopImage = top;
  // The burst, the card back, the start node and the card itself all use deckAt, so the card
  // begins its move exactly over the deck. Change the point there, not in one of them.
  auto& burst = Picture(root, "Burst", Alignment::Center, deckAt, {560, 560}, game::CardArt::Burst());
  screen.openImage = burst.object();
  auto& deck = Picture(root, "Card Back", Alignment::Center, deckAt, cardSize, game::CardArt::CardBack());
  screen.cardBackSide = deck.object();

  // The card's pose is kept on a plain node; its view draws it.
  SceneObject& start = p::Node(scene, "Card Start", {deckAt.x, deckAt.y, 0}, &root);
  // The move ends 820 across and 420 up from the centre. On a canvas of 1280 x 720, with half
  // sizes of 640 and 360, that point lies beyond the top right corner.
  SceneObject& target = p::Node(scene, "Card Target", {820, -420, 0}, &root, {0, 180, -30});
  SceneObject& pose = p::Node(scene, "Card", {deckAt.x, deckAt.y, 0}, &root);
  auto& animator = pose.AddComponent<game::CardAnimator>();
  animator.initialTransform = start.transform();
  animator.targetTransform = target.transform();
  eui::Widget& view = eui::CreateWidget(pose.transform(), "View", cardSize);
  // The animator gets the view as well as the node it sits on. Back and face both hang under the
  // view, so they share its place and size.
  animator.view = view;
  animator.back =
      Picture(view.object(), "Back", Alignment::Center, {0, 0}, cardSize, game::CardArt::CardBack()).object();
  // A group of its own lets the whole face be addressed as one object, apart from the back.
  SceneObject& faceObject = Group(view.object(), "Face");
  Face face = BuildFace(faceObject, cardSize);
  animator.face = faceObject;
  animator.cardPrefabs = face.frames;
  animator.cardImage = *face.picture;
  animator.cardNameText = *face.name;
  animator.powerText = *face.power;
  animator.healthText = *face.health;
  // Switched off only after its parts are built and handed over; the controller holds the card
  // from here on.
  pose.SetActive(false);
  controller.card = animator;

  SceneObject& price = Panel(root, "Price", Alignment::Bottom, {0, -70}, {220, 64}, colors::kPanel, 20);
  price.GetComponent<eui::Image>()->raycastTarget = false;
  // The two priceText fields differ: the animator gets the text of the amount, the screen gets the
  // panel around it.
  animator.priceText =
      Caption(price, "Amount", "", Alignment::Center, {0, 0}, {200, 50}, 34, colors::kAccent);
  screen.priceText = price;
  screen.hintText = Caption(root, "Hint", "Click to continue", Alignment::Bottom, {0, -20}, {400, 30}, 20,
                            {0.8f, 0.82f, 0.9f, 1});

  // The burst and the card back start hidden, while the canvas and its backdrop are left as they
  // were made.
  burst.object().SetActive(false);
  deck.object().SetActive(false);
  return screen;
}

// ---- the collection ----

engine::Template& TileTemplate() {
  // One template for the whole run. The collection display keeps a pointer to it, which stays
  // valid across scene loads because it is static. The function inside describes a single tile and
  // fills in no card.
  static engine::Template tile{
      "Card Tile", [](SceneObject& root) {
        const glm::vec2 size{180, 290};
        eui::Widget& w = root.AddComponent<eui::Widget>();
        // Has to equal the cellSize given to the display in BuildCollection, which places the
        // tiles by that number.
        w.sizeDelta = size;
        auto& ui = root.AddComponent<game::CardUI>();
        // Unlike the large card face, a tile has a single background image and is given the four
        // frames to choose from, in CardType order.
        for (int t = 0; t < 4; ++t) ui.bgSprite[t] = FrameImage(static_cast<game::CardType>(t));
        auto& bg = Picture(root, "Background", Alignment::Center, {0, 0}, size);
        ui.BGImage = bg;
        const float side = 150;
        // From the top, the picture covers 15 to 165, the name 170 to 194, the numbers 196 to 218
        // and the price 220 to 244. The button covers 248 to 282 of the tile's 290, so a taller
        // row would run into the next.
        ui.cardImage = Picture(root, "Picture", Alignment::Top, {0, 15}, {side, side});
        ui.cardNameText = Caption(root, "Name", "", Alignment::Top, {0, 170}, {side, 24}, 19);
        ui.powerText = Caption(root, "Power", "", Alignment::TopLeft, {15, 196}, {70, 22}, 18, colors::kRed);
        ui.healthText =
            Caption(root, "Health", "", Alignment::TopRight, {-15, 196}, {70, 22}, 18, colors::kGreen);
        ui.priceText = Caption(root, "Price", "", Alignment::Top, {0, 220}, {side, 24}, 20);
        // No click handler is given here; CardUI receives the button instead.
        ui.cardButton = Button(root, "Pick", "Put on sale", Alignment::Bottom, {0, -8}, {160, 34}, nullptr,
                               colors::kAccent, 18);
      }};
  return tile;
}

game::CardCollectionDisplay& BuildCollection(SceneObject& hudCanvas, game::ShopHud& hud) {
  SceneObject& shade = FullPanel(hudCanvas, "Card Collection", colors::kShade);
  // The display component sits on the shade, so it is inactive for as long as the collection is
  // hidden.
  auto& display = shade.AddComponent<game::CardCollectionDisplay>();
  // Clear of the pause button in the top right corner.
  SceneObject& window = Panel(shade, "Window", Alignment::Center, {0, 0}, {1100, 660}, colors::kPanel, 18);
  Caption(window, "Title", "Your cards", Alignment::TopLeft, {30, 22}, {400, 50}, 36, colors::kText);
  Button(
      window, "Close", "Close", Alignment::TopRight, {-24, 20}, {150, 56},
      [&display] { display.CloseShowCaseDisplay(); }, colors::kGrey, 24);

  // A card from the catalogue slides along the header.
  SceneObject& previewCard =
      Panel(window, "Preview", Alignment::TopRight, {-200, 8}, {72, 96}, {1, 1, 1, 1}, 6);
  // The preview ends 200 from the right edge. The Close button takes up 174 of that, 24 of margin
  // and 150 of width, which leaves 26 between them.
  previewCard.GetComponent<eui::Image>()->raycastTarget = false;
  previewCard.GetComponent<eui::Image>()->texture = game::CardArt::CardBack();
  auto& preview = previewCard.AddComponent<game::CardPreview>();
  preview.cardImage = Picture(previewCard, "Picture", Alignment::Center, {0, 0}, {64, 64});
  auto& feed = window.AddComponent<game::CardDataController>();
  feed.cardPreview = preview;
  feed.availableCards = AuthoredCatalogue();

  eui::ScrollView& scroll = eui::CreateScrollView(window.transform(), "Cards", {1050, 540});
  // The list is 540 high and ends 20 above the window's foot, so in a window of 660 it begins at
  // 100, below the header and the Close button.
  scroll.GetComponent<eui::Widget>()->Place(Alignment::Bottom, {0, -20}, {1050, 540});
  // The display lays its tiles out itself, only those in view.
  display.cellSize = {180, 290};
  // With this spacing and padding five tiles fit across: 5 x 180 + 4 x 16 + 2 x 14 = 992 of 1050.
  // A sixth would need 1188.
  display.spacing = {16, 16};
  display.padding = {14, 14, 14, 14};
  display.viewport = *scroll.GetComponent<eui::Widget>();
  display.contentParent = scroll.content->transform();
  display.cardPrefab = &TileTemplate();
  display.emptyText = Label(window, "Empty", "No cards yet: open a pack to start your collection.",
                            Alignment::Center, {0, 30}, {800, 40}, 26, {0.8f, 0.82f, 0.9f, 1});

  shade.SetActive(false);
  // The HUD gets the shade, the object to show and hide, and not the display component on it.
  hud.cardCollectionDisplay = shade;

  // Viewing only, from the HUD.
  if (engine::Transform* gameplay = hudCanvas.transform().Find("Gameplay")) {
    // Added only when the HUD has a child called "Gameplay"; without one the collection is still
    // built, just without this button.
    Button(
        gameplay->object(), "Cards", "My cards", Alignment::TopLeft, {24, 150}, {230, 54},
        [&hud, &display] {
          // The HUD's call comes first because the display sits on the shade, which starts hidden;
          // the display is then told that this visit is for viewing only.
          hud.SetCardCollectionDisplay(true);
          display.ShowForPreviewOnly();
        },
        colors::kBlue, 24);
  }
  // With a mouse, the pointer is let go while the collection is up.
  shade.AddComponent<game::ModalPanel>().onEscape = [&display] { display.CloseShowCaseDisplay(); };
  return display;
}

// ---- cards for sale ----

engine::Template& TableCardTemplate() {
  // Static for the same reason as the tile: every slot keeps a pointer to it.
  static engine::Template card{
      "Table Card", [](SceneObject& root) {
        engine::Scene& scene = root.scene();
        auto& item = root.AddComponent<game::Item>();
        item.isTradingCard = true;
        auto& tableCard = root.AddComponent<game::TableCard>();
        tableCard.item = item;
        // Upright, as a card is held; the slot lays it flat.
        for (int t = 0; t < 4; ++t) {
          const auto type = static_cast<game::CardType>(t);
          // One thin slab per rarity, all in the same place, in the order of CardType. None is
          // hidden here, and TableCard receives them all.
          SceneObject& frame =
              p::Block(scene, std::string("Face ") + game::CardTypeName(type), {0, 0, 0},
                       {0.2f, 0.28f, 0.006f}, game::CardArt::RarityColor(type), p::Collide::None, &root);
          tableCard.cardPrefabs.emplace_back(frame);
        }
        // The slabs are 0.006 thick, so their front is at 0.003. The picture at 0.0035 stands half
        // a millimetre before it, which keeps the two surfaces from flickering through each other.
        SceneObject& picture = p::Node(scene, "Picture", {0, 0.025f, 0.0035f}, &root);
        auto& renderer = picture.AddComponent<engine::MeshRenderer>(engine::MeshShape::Quad(0.17f, 0.17f),
                                                                    engine::Material::Colored({1, 1, 1, 1}));
        tableCard.cardImage = renderer;
      }};
  return card;
}

void BuildSlot(engine::Scene& scene, SceneObject& slotObject, const std::string& labelName) {
  auto& shelf = slotObject.AddComponent<game::Shelf>();
  // Cards lie face up there.
  SceneObject& point = p::Node(scene, "Card Point", {0, 0.015f, 0}, &slotObject, {-90, 0, 0});
  // The shelf's only position, so a slot offers one place. Turning the point by -90 degrees about
  // X swings the card's front from +Z to straight up.
  shelf.itemPositions.emplace_back(point.transform());

  game::PriceTag& tag =
      PlacePriceTag(scene, shelf, slotObject, {0, 0.04f, 0.24f}, {0.2f, 0.07f, 0.02f}, labelName);

  auto& slot = slotObject.AddComponent<game::TableSlot>();
  slot.priceTag = tag;
  // Read only after PlacePriceTag has been given the shelf, since nothing else in this function
  // sets the shelf's text. Keep the two in this order.
  slot.priceTagText = shelf.priceTagText;
  slot.shelf = shelf;
  slot.cardPrefab = &TableCardTemplate();
  // The same point the shelf uses as its position, so a card laid by the slot and one placed by
  // the shelf lie alike.
  slot.cardParent = point.transform();
  // Free until a card is laid here.
  slot.SetAvailability(true);
}

void BuildSlots(engine::Scene& scene) {
  for (int t = 1; t <= kDisplayTables; ++t)
    for (int s = 1; s <= kSlotsPerTable; ++s) {
      const std::string table = "Display Table " + std::to_string(t);
      // Inactive slots are found as well, so a table that is hidden while the shop is built still
      // gets its parts.
      SceneObject* slot = scene.FindIncludingInactive(table + "/Slot " + std::to_string(s));
      if (!slot) {
        engine::Log::Warning("The shop has no {}/Slot {}.", table, s);
        // A missing slot costs only itself; the remaining ones are still built.
        continue;
      }
      // The label carries both numbers, as in "Display Table 1 Slot 2 Price", so each price can be
      // found by a name of its own.
      BuildSlot(scene, *slot, table + " Slot " + std::to_string(s) + " Price");
    }
}

}  // namespace

// Runs after the HUD, the player and the tables are in the scene, because it looks them up rather
// than making them. The catalogue is compared record by record through pointers, so equal cards
// from another parse would still be replaced.
void BuildCards(engine::Scene& scene) {
  // Records the stored collection is read back into.
  if (game::CardCatalogue::Cards() != AuthoredCatalogue()) game::CardCatalogue::Set(AuthoredCatalogue());

  SceneObject* hudCanvas = scene.FindIncludingInactive("HUD");
  game::ShopHud* hud = hudCanvas ? hudCanvas->GetComponent<game::ShopHud>() : nullptr;
  game::PlayerInteraction* player = scene.FindObjectOfType<game::PlayerInteraction>(true);
  game::CardHolder* holder = player && player->cardHolder ? player->cardHolder.get() : nullptr;
  // Checked before anything is built, so a scene without either one gets none of the card screens
  // or slots. The catalogue has been set by then all the same.
  if (!hud || !holder) {
    engine::Log::Error("The shop's cards need the HUD and the player's card holder.");
    return;
  }
  // The link runs both ways: the screen's controller was given the holder, and the holder now gets
  // the screen.
  holder->cardOpenScreen = BuildOpeningScreen(scene, *holder);
  BuildCollection(*hudCanvas, *hud);
  BuildSlots(scene);
}

}  // namespace scenes::shop
